// The catalogue: complete, unique keys, keys exactly as listed, and its lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/catalogue.h"

using namespace kenali::content;

// Checks the catalogue's shape as a whole, then spot-checks entries and lookups against literal
// values. The first test walks every category and item, so a gap, a repeat or a wrong number fails
// with the key concerned; the others pin particular keys, screen ids and question sounds that a
// rename would break.
TEST(Catalogue, SixCategoriesOfTwelveNumberedItemsWithUniqueKeysAndQuestions) {
  ASSERT_EQ(categories().size(), 6u);
  std::set<std::string_view> keys, questions;
  for (const Category& category : categories()) {
    for (int n = 1; n <= kItemsPerCategory; ++n) {
      const Item& it = item(category, n);
      EXPECT_EQ(it.number, n) << category.key;
      EXPECT_EQ(it.question_sound, "tanya_" + std::string(it.key));
      EXPECT_TRUE(keys.insert(it.key).second) << it.key;
      EXPECT_TRUE(questions.insert(it.question_sound).second) << it.question_sound;
      // Compares addresses, so the lookup must lead back to the same Category object, not to an
      // equal copy.
      EXPECT_EQ(find_item(it.key).category, &category);
    }
  }
  // Six categories of twelve items make 72.
  EXPECT_EQ(keys.size(), 72u);
}

TEST(Catalogue, KeysScreensAndNumbersAsListed) {
  const Category* musik = find_category("musik");
  // Stops the test here on null, before the pointer is dereferenced below.
  ASSERT_NE(musik, nullptr);
  EXPECT_EQ(item(*musik, 3).key, "guitar_akustik");
  EXPECT_EQ(item(*musik, 11).key, "xylophone");
  EXPECT_EQ(item(*musik, 12).key, "terompet");
  EXPECT_EQ(item(*find_category("elektronik"), 1).key, "kipasangin");
  EXPECT_EQ(item(*find_category("laut"), 12).key, "pausorca");
  EXPECT_EQ(item(*find_category("laut"), 1).key, "singalaut");
  const Category* laut = find_category("laut");
  EXPECT_EQ(laut->menu_screen, "rm_laut");
  EXPECT_EQ(laut->explore_screen, "rm_hewan_laut_manual");
  EXPECT_EQ(find_category("olahraga")->quiz_screen, "rm_alat_olahraga_tanya");
  EXPECT_EQ(find_category("bunga")->automatic_screen, "rm_bunga_otomatis");
  // The words occur in the screen id "rm_hewan_laut_manual", but the category's key is "laut", and
  // only keys are matched.
  EXPECT_EQ(find_category("hewan_laut"), nullptr);
}

TEST(Catalogue, ItemNumberOfQuestionSound) {
  const Category& musik = *find_category("musik");
  EXPECT_EQ(item_number_of_question(musik, "tanya_guitar_akustik"), 3);
  EXPECT_EQ(item_number_of_question(musik, "tanya_terompet"), 12);
  EXPECT_EQ(item_number_of_question(musik, "tanya_bolabasket"), 0);  // another category's
  // Without the "tanya_" prefix an item's own key is no question; 0 can mean "none" because items
  // are numbered from 1.
  EXPECT_EQ(item_number_of_question(musik, "guitar_akustik"), 0);
}
