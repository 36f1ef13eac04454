// Shortens kenali.js for the download (node shorten_script.js IN OUT): Debian's terser gives
// its local names one or two letters and drops what never runs. Names at the top level and
// properties keep their spelling, since the page's scripts reach the game through them.
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), { ecma: 2020, mangle: true, compress: { passes: 1 } })
  .then((result) => fs.writeFileSync(output, result.code))
  .catch((error) => {
    console.error(`shorten_script: ${input}: ${error.message || error}`);
    process.exit(1);
  });
