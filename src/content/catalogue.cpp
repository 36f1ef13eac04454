// The catalogue tables, in the catalogue's own order, and their lookups.
#include "content/catalogue.h"

#include <cassert>

namespace kenali::content {
namespace {

// The order of rows is a contract: the screen table pairs its Back carriers and voice screens with
// these categories by index. Within a row, each item's number must be its position plus one,
// because item() indexes by position and never looks at the stored number. A row with fewer than
// twelve items would still compile, its tail filled with number 0 and empty names. Screen
// identifiers are spelled out since they don't follow from the key: laut has the menu rm_laut but
// the explore screen rm_hewan_laut_manual.
constexpr std::array<Category, 6> kCategories{{
    {"olahraga", "sports equipment", "alat olah raga", "rm_olahraga", "rm_alat_olahraga_manual",
     "rm_alat_olahraga_otomatis", "rm_alat_olahraga_tanya",
     {{{1, "bolabasket", "tanya_bolabasket", "basketball"},
       {2, "bolabowling", "tanya_bolabowling", "bowling ball"},
       {3, "bolafootball", "tanya_bolafootball", "American football"},
       {4, "bolasepak", "tanya_bolasepak", "soccer ball"},
       {5, "bolatenis", "tanya_bolatenis", "tennis ball"},
       {6, "bolavoli", "tanya_bolavoli", "volleyball"},
       {7, "gawangsepakbola", "tanya_gawangsepakbola", "soccer goal"},
       {8, "lapangantenismeja", "tanya_lapangantenismeja", "table-tennis table"},
       {9, "net", "tanya_net", "net"},
       {10, "raketbadminton", "tanya_raketbadminton", "badminton racket"},
       {11, "rakettenislapangan", "tanya_rakettenislapangan", "tennis racket"},
       {12, "rakettenismeja", "tanya_rakettenismeja", "table-tennis bat"}}}},
    {"musik", "musical instruments", "alat musik", "rm_musik", "rm_musik_manual",
     "rm_musik_otomatis", "rm_musik_tanya",
     {{{1, "biola", "tanya_biola", "violin"},
       {2, "drum", "tanya_drum", "drum"},
       {3, "guitar_akustik", "tanya_guitar_akustik", "acoustic guitar"},
       {4, "guitar_elektrik", "tanya_guitar_elektrik", "electric guitar"},
       {5, "harpa", "tanya_harpa", "harp"},
       {6, "keyboard", "tanya_keyboard", "electronic keyboard"},
       {7, "piano", "tanya_piano", "piano"},
       {8, "saxophone", "tanya_saxophone", "saxophone"},
       {9, "seruling", "tanya_seruling", "flute"},
       {10, "tamborin", "tanya_tamborin", "tambourine"},
       {11, "xylophone", "tanya_xylophone", "xylophone"},
       {12, "terompet", "tanya_terompet", "trumpet"}}}},
    {"elektronik", "electronic appliances", "alat elektronik", "rm_elektronik",
     "rm_elektronik_manual", "rm_elektronik_otomatis", "rm_elektronik_tanya",
     {{{1, "kipasangin", "tanya_kipasangin", "electric fan"},
       {2, "kulkas", "tanya_kulkas", "refrigerator"},
       {3, "lampu", "tanya_lampu", "lamp"},
       {4, "laptop", "tanya_laptop", "laptop"},
       {5, "mesincuci", "tanya_mesincuci", "washing machine"},
       {6, "radio", "tanya_radio", "radio"},
       {7, "setrika", "tanya_setrika", "clothes iron"},
       {8, "telephone", "tanya_telephone", "telephone"},
       {9, "televisi", "tanya_televisi", "television"},
       {10, "battery", "tanya_battery", "battery"},
       {11, "handphone", "tanya_handphone", "mobile phone"},
       {12, "kameradigital", "tanya_kameradigital", "digital camera"}}}},
    {"tubuh", "body parts", "anggota tubuh", "rm_tubuh", "rm_tubuh_manual", "rm_tubuh_otomatis",
     "rm_tubuh_tanya",
     {{{1, "gigi", "tanya_gigi", "teeth"},
       {2, "hidung", "tanya_hidung", "nose"},
       {3, "jempol", "tanya_jempol", "thumb"},
       {4, "kaki", "tanya_kaki", "leg"},
       {5, "lengantangan", "tanya_lengantangan", "arm"},
       {6, "lidah", "tanya_lidah", "tongue"},
       {7, "lutut", "tanya_lutut", "knee"},
       {8, "mata", "tanya_mata", "eye"},
       {9, "mulut", "tanya_mulut", "mouth"},
       {10, "telapakkaki", "tanya_telapakkaki", "sole of the foot"},
       {11, "telapaktangan", "tanya_telapaktangan", "palm of the hand"},
       {12, "telinga", "tanya_telinga", "ear"}}}},
    {"laut", "sea animals", "hewan laut", "rm_laut", "rm_hewan_laut_manual",
     "rm_hewan_laut_otomatis", "rm_hewan_laut_tanya",
     {{{1, "singalaut", "tanya_singalaut", "sea lion"},
       {2, "uburubur", "tanya_uburubur", "jellyfish"},
       {3, "anjinglaut", "tanya_anjinglaut", "seal"},
       {4, "bintanglaut", "tanya_bintanglaut", "starfish"},
       {5, "cumicumi", "tanya_cumicumi", "squid"},
       {6, "hiuputih", "tanya_hiuputih", "great white shark"},
       {7, "ikantuna", "tanya_ikantuna", "tuna"},
       {8, "kepiting", "tanya_kepiting", "crab"},
       {9, "kudalaut", "tanya_kudalaut", "seahorse"},
       {10, "kurakura", "tanya_kurakura", "turtle"},
       {11, "lumbalumba", "tanya_lumbalumba", "dolphin"},
       {12, "pausorca", "tanya_pausorca", "orca"}}}},
    {"bunga", "flowers", "jenis bunga", "rm_bunga", "rm_bunga_manual", "rm_bunga_otomatis",
     "rm_bunga_tanya",
     {{{1, "anggrek", "tanya_anggrek", "orchid"},
       {2, "anyelir", "tanya_anyelir", "carnation"},
       {3, "bangkai", "tanya_bangkai", "corpse flower"},
       {4, "cempaka", "tanya_cempaka", "champak"},
       {5, "dahlia", "tanya_dahlia", "dahlia"},
       {6, "flamboyan", "tanya_flamboyan", "flame tree"},
       {7, "kaktus", "tanya_kaktus", "cactus"},
       {8, "kembangsepatu", "tanya_kembangsepatu", "hibiscus"},
       {9, "matahari", "tanya_matahari", "sunflower"},
       {10, "mawar", "tanya_mawar", "rose"},
       {11, "melati", "tanya_melati", "jasmine"},
       {12, "sakura", "tanya_sakura", "cherry blossom"}}}},
}};

}  // namespace

// The span views the static array without copying it, so addresses of its elements can be kept for
// the whole run.
std::span<const Category> categories() { return kCategories; }

// Takes the bare key, compared exactly: "laut" finds the sea animals, while the screen name
// "rm_laut" gives nullptr.
const Category* find_category(std::string_view key) {
  for (const Category& category : kCategories) {
    if (category.key == key) return &category;
  }
  return nullptr;
}

// The returned reference points into the category passed in and lives as long as it does. The
// range is checked by assert alone, which disappears when NDEBUG is defined, so callers must rule
// out other numbers first, including the 0 that item_number_of_question returns for no match.
const Item& item(const Category& category, int number) {
  assert(number >= 1 && number <= kItemsPerCategory);
  // Numbers start at 1 and the array at 0: item 1 is at index 0, item 12 at index 11.
  return category.items[static_cast<std::size_t>(number - 1)];
}

// Searches the given category only. "tanya_drum" gives 2 in musik but 0 in laut, and the plain
// name "drum" gives 0 everywhere because the whole question name is compared.
int item_number_of_question(const Category& category, std::string_view question_sound) {
  for (const Item& it : category.items) {
    // This is the stored number, not the loop position; passing it to item() gets the same item
    // back only while the two agree.
    if (it.question_sound == question_sound) return it.number;
  }
  return 0;
}

// Scans categories in catalogue order and returns the first match, so a key used twice would hide
// the later item. "kurakura" gives laut with its item 10; question names such as "tanya_kurakura"
// are not matched.
ItemRef find_item(std::string_view key) {
  for (const Category& category : kCategories) {
    for (const Item& it : category.items) {
      // Both loops bind by reference, so these are addresses in the static table; looping over
      // copies would leave the pointers dangling.
      if (it.key == key) return {&category, &it};
    }
  }
  // Both pointers are null together or set together, so testing either one is enough.
  return {nullptr, nullptr};
}

}  // namespace kenali::content
