/*
 * Checks both escaping functions on a table of inputs. Each turns &, < and > into references and
 * leaves Cyrillic, apostrophes and trailing blanks as they are. Only the attribute form also turns
 * double quotes into &quot;. An existing reference such as &amp; is escaped again, not kept.
 */
#include "bankfile/xml_escape.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
  const char* text;
  const char* value;
  const char* attribute;
};

TEST(XmlEscapeTest, EscapesMarkupCharactersAndQuotesOnlyInAttributes) {
  const EscapeCase cases[] = {
      {"", "", ""},
      {"Иванов", "Иванов", "Иванов"},
      {"Рога & Копыта", "Рога &amp; Копыта", "Рога &amp; Копыта"},
      {"a<b>c", "a&lt;b&gt;c", "a&lt;b&gt;c"},
      {"ООО \"Заря\"", "ООО \"Заря\"", "ООО &quot;Заря&quot;"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
      {"it's  ", "it's  ", "it's  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bankfile::XmlEscape(c.text), c.value) << c.text;
    EXPECT_EQ(bankfile::XmlEscapeAttribute(c.text), c.attribute) << c.text;
  }
}

}  // namespace
