// The program's own XML parser against libxml2: on every document it reads, the same events with
// the same lines; on every document it does not take (anything not well-formed among them), it
// gives up and libxml2 judges. Documents are compared read from memory and from a file.
#include "bankfile/xml_tree_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

using bankfile::XmlReadError;
using bankfile::XmlTreeReader;
using Parser = XmlTreeReader::Parser;
using Step = XmlTreeReader::Step;

constexpr const char* kGaveUp = "gave up";

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// An element read whole, as one line: "name @line attribute=«value»... «text» [child]...".
std::string TreeOf(const bankfile::XmlElement& element) {
  std::string tree = element.name + " @" + std::to_string(element.line);
  for (const bankfile::XmlAttribute& attribute : element.Attributes())
    tree += " " + attribute.name + "=«" + attribute.value + "»";
  tree += " «" + element.text + "»";
  for (const bankfile::XmlElement& child : element.Children()) tree += " [" + TreeOf(child) + "]";
  return tree;
}

// The events as lines, the elements at `treeDepth` read whole as the intake check reads employee
// blocks: "depth start name @line attribute=«value»...", "depth tree ...", "depth text «...»
// @line", "depth end", then "done" or "error @line: message", or "gave up" when the own parser
// gave up. The line of a text of blanks alone is left out: libxml2's depends on how the pieces it
// was fed fell.
std::vector<std::string> Events(XmlTreeReader& reader, int treeDepth) {
  std::vector<std::string> events;
  try {
    for (;;) {
      const Step step = reader.Next();
      std::string event = std::to_string(reader.Depth()) + " ";
      const bankfile::XmlElement& current = reader.Current();
      if (step == Step::kStart && reader.Depth() == treeDepth) {
        event += "tree " + TreeOf(reader.ReadTree());
      } else if (step == Step::kStart) {
        event += "start " + current.name + " @" + std::to_string(current.line);
        for (const bankfile::XmlAttribute& attribute : current.Attributes())
          event += " " + attribute.name + "=«" + attribute.value + "»";
      } else if (step == Step::kText) {
        event += "text «" + current.text + "»";
        if (!IsBlank(current.text)) event += " @" + std::to_string(current.line);
      } else if (step == Step::kEnd) {
        event += "end";
      } else {
        events.push_back("done");
        return events;
      }
      events.push_back(event);
    }
  } catch (const XmlReadError& error) {
    events.push_back("error @" + std::to_string(error.Line()) + ": " + error.what());
  } catch (const XmlTreeReader::OutsideOwnParser&) {
    return {kGaveUp};
  }
  return events;
}

std::vector<std::string> EventsOf(const std::string& document, Parser parser, int treeDepth) {
  XmlTreeReader reader(document, parser);
  return Events(reader, treeDepth);
}

std::vector<std::string> FileEventsOf(const std::string& document, Parser parser, int treeDepth) {
  std::istringstream file(document);
  XmlTreeReader reader(file, parser);
  return Events(reader, treeDepth);
}

// Whether the own parser takes `document` read with trees at `treeDepth`, from memory and from a
// file alike; checks that its events are then libxml2's (`libxml2`), so that it never takes what
// libxml2 refuses.
bool OwnParserAgrees(const std::string& document, int treeDepth,
                     const std::vector<std::string>& libxml2) {
  const std::vector<std::string> own = EventsOf(document, Parser::kOwn, treeDepth);
  EXPECT_EQ(FileEventsOf(document, Parser::kOwn, treeDepth), own);
  if (own == std::vector<std::string>{kGaveUp}) return false;
  EXPECT_EQ(own, libxml2);
  return true;
}

// The same with the blocks of a document read whole, and the elements below the root.
bool OwnParserAgrees(const std::string& document) {
  OwnParserAgrees(document, 1, EventsOf(document, Parser::kLibxml2, 1));
  return OwnParserAgrees(document, 2, EventsOf(document, Parser::kLibxml2, 2));
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// What the documents of the salary card project hold, written as they write it.
std::string ProjectDocument() {
  return platform::Utf8ToCp1251(Crlf({
      "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
      "<СчетаПК xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns=\"http://v8.1c.ru/edi/edi_stnd/109\" xsi:type=\"СчетПК\" "
      "НаименованиеОрганизации=\"ООО &quot;Ёлка&quot; &amp; К&#176;\" ИНН='7707083893'>",
      "<ОткрытиеСчетов>",
      "<Сотрудник Нпп=\"1\">",
      "<Фамилия>Д'Арк &lt;Жанна&gt;</Фамилия>",
      "<ВидВклада КодВидаВклада=\"50\" КодВалюты=\"810\" />",
      "<КемВыдан>ТП № 3 ОУФМС — «Истра» &#x20AC;&#8470;</КемВыдан>",
      "<Пустое></Пустое>",
      "<Адрес>",
      "  <Дом>7</Дом>\t<Корпус>2</Корпус>",
      "</Адрес>",
      "</Сотрудник>",
      "</ОткрытиеСчетов>",
      "<КонтрольныеСуммы >",
      "<КоличествоЗаписей\r\n>1</КоличествоЗаписей\r\n>",
      "<СуммаИтого a = 'x\r\ny\tz' b=\"&#38;#38;\">0</СуммаИтого>",
      "</КонтрольныеСуммы>",
      "</СчетаПК>",
      "",
  }));
}

TEST(XmlTreeReaderTest, TheOwnParserReadsTheProjectsDocumentsAsLibxml2Does) {
  const std::string document = ProjectDocument();
  EXPECT_TRUE(OwnParserAgrees(document));
  // Exactly what libxml2 makes of the references, the line ends and blanks in values, the
  // namespace declarations put first.
  const std::vector<std::string> events = EventsOf(document, Parser::kOwn, -1);
  ASSERT_GT(events.size(), 30u);
  EXPECT_EQ(events[0],
            "0 start СчетаПК @2 xmlns:xs=«http://www.w3.org/2001/XMLSchema» "
            "xmlns:xsi=«http://www.w3.org/2001/XMLSchema-instance» "
            "xmlns=«http://v8.1c.ru/edi/edi_stnd/109» xsi:type=«СчетПК» "
            "НаименованиеОрганизации=«ООО \"Ёлка\" & К°» ИНН=«7707083893»");
  EXPECT_NE(std::find(events.begin(), events.end(), "4 text «Д'Арк <Жанна>» @5"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "4 text «ТП № 3 ОУФМС — «Истра» €№» @7"),
            events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "2 start СуммаИтого @19 a=«x y z» b=«&#38;»"),
            events.end());
}

// Cases where a parser of its own could go wrong; each is read as libxml2 reads it, or given up.
TEST(XmlTreeReaderTest, TheOwnParserTakesNothingLibxml2WouldReadOtherwise) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n";
  struct Case {
    const char* what;
    std::string document;
    bool taken;  // the own parser reads it
  };
  const std::vector<Case> cases = {
      {"an unclosed element at the end", head + "<a><b>x</b>\r\n", false},
      {"an unclosed root", head + "<a>", false},
      {"no root", head, false},
      {"another end tag", head + "<a><b></c></a>", false},
      {"content after the root", head + "<a/>\r\n<b/>", false},
      {"text after the root", head + "<a/>x", false},
      {"blanks after the root", head + "<a/>\r\n \r\n", true},
      {"character references", head + "<a>&#65;&#x42;&#x10FFFF;&#9;</a>", true},
      {"a reference to no character", head + "<a>&#1;</a>", false},
      {"a reference to a surrogate", head + "<a>&#xD800;</a>", false},
      {"a reference beyond Unicode", head + "<a>&#x110000;</a>", false},
      {"a reference with a capital X", head + "<a>&#X41;</a>", false},
      {"an entity not declared", head + "<a>&nbsp;</a>", false},
      {"an ampersand alone", head + "<a>a & b</a>", false},
      {"a reference without its end", head + "<a>&amp</a>", false},
      {"an attribute without quotes", head + "<a b=c/>", false},
      {"an attribute without a value", head + "<a b/>", false},
      {"attributes without a blank", head + "<a b=\"1\"c=\"2\"/>", false},
      {"an attribute twice", head + "<a b=\"1\" b=\"2\"/>", false},
      {"a \"<\" in an attribute", head + "<a b=\"<\"/>", false},
      {"a \">\" in an attribute", head + "<a b=\">\"/>", true},
      {"an attribute quote left open", head + "<a b=\"1/>", false},
      {"an undeclared prefix", head + "<a x:b=\"1\"/>", false},
      {"an undeclared element prefix", head + "<x:a/>", false},
      {"a declared prefix", head + "<x:a xmlns:x=\"http://a.b/c\"><x:b x:c=\"1\"/></x:a>", true},
      {"one attribute twice by two prefixes",
       head + "<a xmlns:x=\"http://a.b/c\" xmlns:y=\"http://a.b/c\" x:c=\"1\" y:c=\"2\"/>", false},
      {"an empty namespace", head + "<a xmlns:x=\"\"/>", false},
      {"a namespace not an address", head + "<a xmlns=\"a b\"/>", false},
      {"text between blocks", head + "<a>\r\n<b/>\r\nлишнее\r\n<b/>\r\n</a>", false},
      {"a value over lines in a block",
       head + "<a>\r\n<b>\r\n<c>x\r\ny&amp;\r\n\r\nz</c>\r\n</b>\r\n</a>", true},
      {"text over lines in a block",
       head + "<a>\r\n<b>\r\n<c>\r\n<d/>x\r\ny<d/>\r\n</c>\r\n</b>\r\n</a>", true},
      {"text over lines outside blocks", head + "<a>\r\n<b>\r\n<c/>x\r\ny<c/>\r\n</b>\r\n</a>",
       false},
      {"text on the line of a block", head + "<a><b/>лишнее<b/></a>", true},
      {"\"]]>\" in text", head + "<a>]]></a>", false},
      {"\"]]\" in text", head + "<a>]] ]></a>", true},
      {"a comment", head + "<a><!-- x --></a>", false},
      {"CDATA", head + "<a><![CDATA[x]]></a>", false},
      {"a processing instruction", head + "<a><?pi x?></a>", false},
      {"a document type", head + "<!DOCTYPE a>\r\n<a/>", false},
      {"a control character", head + "<a>\x01</a>", false},
      {"a byte windows-1251 leaves undefined", head + "<a>\x98</a>", false},
      {"a lone CR", head + "<a>\r</a>", false},
      {"another code page", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>", false},
      {"no declaration", "<a/>", false},
      {"a name of digits", head + "<1a/>", false},
      {"a name with two colons", head + "<a:b:c/>", false},
      {"a line end in a tag", head + "<a\r\nb=\"1\"\r\n\r\n/>", true},
      {"a line end in a value", head + "<a>\r\n<b c=\"1\r\n2\"/></a>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OwnParserAgrees(c.document), c.taken);
  }
}

// Every place of a tag, a name, a reference, a line end and an attribute's value across the end
// of a piece of a file: the project's document read from a file in pieces of 1 to 64 bytes.
TEST(XmlTreeReaderTest, ThePiecesOfAFileJoinWhereverTheyEnd) {
  const std::string document = ProjectDocument();
  const std::vector<std::string> events = EventsOf(document, Parser::kOwn, -1);
  ASSERT_NE(events, std::vector<std::string>{kGaveUp});
  for (size_t piece = 1; piece <= 64; ++piece) {
    SCOPED_TRACE(piece);
    std::istringstream file(document);
    XmlTreeReader reader(file, Parser::kOwn, piece);
    EXPECT_EQ(Events(reader, -1), events);
  }
}

// Every byte of a small document of the same kind deleted, doubled or replaced by markup, a line
// end or a byte no text may hold: the own parser reads each as libxml2 does, or gives up.
TEST(XmlTreeReaderTest, DamagedDocumentsAreReadAsLibxml2ReadsThemOrLeftToIt) {
  const std::string document = platform::Utf8ToCp1251(Crlf({
      "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
      "<СчетаПК xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns=\"http://v8.1c.ru/edi/edi_stnd/109\" xsi:type=\"СчетПК\" ИНН='77'>",
      "<Тело>",
      "<Сотрудник Нпп=\"1\">",
      "<Фамилия>Д'Арк &lt;Ж&#x20AC;&#1040;</Фамилия>",
      "<Вид Код=\"50\" />",
      "<Пустое></Пустое>",
      "</Сотрудник>",
      "</Тело>",
      "<Итог>0</Итог>",
      "</СчетаПК>",
  }));
  size_t taken = 0, refused = 0;
  for (size_t at = 0; at < document.size(); ++at) {
    std::vector<std::string> damaged = {document.substr(0, at) + document.substr(at + 1),
                                        document.substr(0, at + 1) + document.substr(at)};
    for (char c : std::string("<>&\"'/;\r\n]\x98x"))
      damaged.push_back(document.substr(0, at) + c + document.substr(at + 1));
    for (const std::string& text : damaged) {
      SCOPED_TRACE(testing::Message() << "at " << at << ": " << text.substr(0, at + 1));
      const std::vector<std::string> libxml2 = EventsOf(text, Parser::kLibxml2, 2);
      const std::vector<std::string> own = EventsOf(text, Parser::kOwn, 2);
      if (own != std::vector<std::string>{kGaveUp}) {
        EXPECT_EQ(own, libxml2);
        ++taken;
      } else if (libxml2.back() != "done") {
        ++refused;
      }
    }
  }
  // Both kinds were met: damage the own parser reads, and damage libxml2 refuses.
  EXPECT_GT(taken, document.size());
  EXPECT_GT(refused, document.size());
}

}  // namespace
