// The output tree: escaping, trimming, element paths, completeness and the
// exact layout of the written file.
#include <gtest/gtest.h>

#include "Kalix/core/Kaexception.h"
#include "bank/model/XmlOutputTree.h"

using XSD::Element;
using XSD::EmptyLeaf;
using XSD::Escape;
using XSD::File;
using XSD::kText;
using XSD::Leaf;
using XSD::Node;
using XSD::occEvent;
using XSD::occOmitted;
using XSD::occOptional;
using XSD::occRequired;
using XSD::Tree;
using XSD::TrimValue;
using XSD::UTF8;
using XSD::VobrinLog;
using XSD::WCP1250;

namespace {

// Builds a text element from the four values given and leaves its other fields at their defaults.
// A null message means that the element adds nothing to an element path. Nodes take the element by
// address, so the tests that build a tree declare the elements first: locals are destroyed in
// reverse order, and the elements outlive the nodes.
Element TreeElement(const char* name, std::uint8_t occurs, const char* message)
{
    Element e;
    e.Name = name;
    e.ElementKind = kText;
    e.Occurs = occurs;
    e.Message = message;
    return e;
}

TEST(XmlTree, EscapeAndTrim)
{
    EXPECT_EQ(Escape("R&D <x>"), "R&amp;D &lt;x&gt;");
    EXPECT_EQ(Escape("\"a\" 'b'"), "&quot;a&quot; &apos;b&apos;");
    // The tab and the control character are dropped, CR and LF stay. The hex escape ends at the
    // backslash that follows it; a letter such as b right behind it would be read as another hex
    // digit.
    EXPECT_EQ(Escape("a\tb\x01\r\nc"), "ab\r\nc");
    EXPECT_EQ(Escape("Žluťoučký kůň"), "Žluťoučký kůň");
    // Trimming touches the two ends only, so the inner tab survives here and is dropped later,
    // when the value is written.
    EXPECT_EQ(TrimValue(" \t a\tb \r\n"), "a\tb");
    EXPECT_EQ(TrimValue("   "), "");
}

// A message holds a caption and, after an optional bar, a section. The path joins the captions
// from the top down with colons and ends with one section behind a bar.
TEST(XmlTree, ElementPathJoinsTheMessagesAbove)
{
    Element objednatel = TreeElement("od:Objednavatel", occRequired, "Objednatel");
    Element osoba = TreeElement("od:JmenoOsoby", occRequired, "Klient|Titulní strana");
    Element jmeno = TreeElement("od:Jmeno", occRequired, "Jméno|Titulní strana");
    Element bezZpravy = TreeElement("od:Bez", occRequired, nullptr);
    Element horni = TreeElement("od:Horni", occRequired, "Horní|Jiná");
    Element vrch = TreeElement("od:Vrch", occRequired, nullptr);

    // The chain is top, h, o, n and then two leaves side by side. Add returns the added node as a
    // more general pointer, hence the casts.
    Node top(&vrch);
    auto* h = static_cast<Node*>(top.Add(new Node(&horni)));
    auto* o = static_cast<Node*>(h->Add(new Node(&objednatel)));
    auto* n = static_cast<Node*>(o->Add(new Node(&osoba)));
    auto* j = static_cast<Leaf*>(n->Add(new Leaf(&jmeno, "Jan")));
    auto* b = static_cast<Leaf*>(n->Add(new Leaf(&bezZpravy, "x")));

    // The section of an ancestor replaces the section below it.
    EXPECT_EQ(Tree::ElementPath(j), "Horní:Objednatel:Klient:Jméno|Jiná");
    // This leaf has no message, so its path is the path of its parent.
    EXPECT_EQ(Tree::ElementPath(b), "Horní:Objednatel:Klient|Jiná");
    // Cutting off the topmost node changes nothing, because its element has no message to lose.
    h->SetParent(nullptr);
    EXPECT_EQ(Tree::ElementPath(j), "Horní:Objednatel:Klient:Jméno|Jiná");
    // The walk upwards now ends at o, so "Horní" and its section are out of reach. Objednatel has
    // no section of its own, and the one from the elements below it comes through.
    o->SetParent(nullptr);
    EXPECT_EQ(Tree::ElementPath(j), "Objednatel:Klient:Jméno|Titulní strana");
    EXPECT_EQ(Tree::ElementPath(&top), "");
    o->SetParent(h);
}

TEST(XmlTree, WritesIndentedLinesWithCrLfAndDropsInvalidParts)
{
    Element root = TreeElement("r:Root", occRequired, nullptr);
    Element box = TreeElement("r:Box", occRequired, nullptr);
    Element opt = TreeElement("r:Opt", occOptional, "Volitelné");
    Element req = TreeElement("r:Req", occRequired, "Povinné");
    Element empty = TreeElement("r:Empty", occRequired, nullptr);
    Element attr = TreeElement("a", occRequired, nullptr);

    Node r(&root);
    auto* b = static_cast<Node*>(r.Add(new Node(&box)));
    b->Add(new Leaf(&opt, ""));  // optional and empty: dropped
    // A second node over the same element. Elements can be shared because the value and the status
    // belong to the node.
    auto* emptied = static_cast<Node*>(r.Add(new Node(&box)));
    // The spaces are trimmed away, so this value counts as empty just like "" above.
    emptied->Add(new Leaf(&opt, "   "));
    auto* value = static_cast<Leaf*>(b->Add(new Leaf(&req, " R&D\t<x> ")));
    auto* el = static_cast<EmptyLeaf*>(r.Add(new EmptyLeaf(&empty)));
    el->AddAttribute(new Leaf(&attr, "1 \"2\""));
    r.AddAttribute(new Leaf(&attr, "v"));

    EXPECT_EQ(value->Value(), "R&D\t<x>");
    // This call also settles the status that WriteTo needs, so it has to come before writing.
    ASSERT_TRUE(r.IsComplete());
    // The emptied box keeps its tags: its optional child is empty but valid.
    File out(WCP1250);
    // Each level indents by two spaces and children keep the order in which they were added. The
    // attribute of the root was added last, yet it stands in the start tag.
    r.WriteTo(out);
    EXPECT_EQ(out.Bytes(),
              "<r:Root a=\"v\">\r\n"
              "  <r:Box>\r\n"
              "    <r:Req>R&amp;D&lt;x&gt;</r:Req>\r\n"
              "  </r:Box>\r\n"
              "  <r:Box>\r\n"
              "  </r:Box>\r\n"
              "  <r:Empty a=\"1 &quot;2&quot;\" />\r\n"
              "</r:Root>\r\n");
}

// The empty required leaf makes rb invalid, and rb makes ob invalid. There it stops: ob is
// optional, so the root stays valid and ob is left out of the output as a whole.
TEST(XmlTree, CompletenessRunsUpToTheNearestOptionalAncestor)
{
    Element root = TreeElement("r:Root", occRequired, nullptr);
    Element optBox = TreeElement("r:OptBox", occOptional, "Skupina|Stránka");
    Element reqBox = TreeElement("r:ReqBox", occRequired, nullptr);
    Element req = TreeElement("r:Req", occRequired, "Povinné");
    Element opt = TreeElement("r:Opt", occOptional, "Volitelné");

    Node r(&root);
    auto* ob = static_cast<Node*>(r.Add(new Node(&optBox)));
    auto* rb = static_cast<Node*>(ob->Add(new Node(&reqBox)));
    rb->Add(new Leaf(&req, ""));
    // Filled in, but it is lost with the invalid group around it: the output below has no trace of
    // it.
    rb->Add(new Leaf(&opt, "vyplněno"));
    r.Add(new Leaf(&req, "ano"));

    // The statuses checked next are those that this call has worked out.
    EXPECT_TRUE(r.IsComplete());
    EXPECT_EQ(ob->GetStatus(), Tree::stInvalid);
    EXPECT_EQ(rb->GetStatus(), Tree::stInvalid);
    EXPECT_EQ(r.GetStatus(), Tree::stValid);

    VobrinLog errors;
    r.CollectErrors(errors);
    EXPECT_EQ(errors.StorageSize(), 0);  // inside an optional part: warnings only
    VobrinLog warnings;
    r.CollectWarnings(warnings);
    std::string text;
    // The heading uses the caption "Skupina" without the section behind the bar.
    warnings.GenerateOutput(text);
    EXPECT_EQ(text,
              " \n----Element Skupina ------\n"
              "  #Povinné -  Chybí vyplněna povinná položka\n"
              "----------------\n \n");

    File out(UTF8);
    r.WriteTo(out);
    EXPECT_EQ(out.Bytes(), "<r:Root>\r\n  <r:Req>ano</r:Req>\r\n</r:Root>\r\n");
}

TEST(XmlTree, OmittedNodesAreNeitherCheckedNorWritten)
{
    Element root = TreeElement("r:Root", occRequired, nullptr);
    Element req = TreeElement("r:Req", occRequired, "Povinné");
    Node r(&root);
    auto* gone = static_cast<Node*>(r.Add(new Node(&root)));
    // The setting applies to this node alone. The root uses the same element and is still written.
    gone->SetOccurs(occOmitted);
    auto* inner = gone->Add(new Leaf(&req, ""));
    r.Add(new Leaf(&req, "x"));
    EXPECT_TRUE(r.IsComplete());
    // The leaf itself is required; it counts as omitted because of the node above it.
    EXPECT_TRUE(Tree::IsOmitted(inner));
    VobrinLog errors;
    r.CollectErrors(errors);
    EXPECT_EQ(errors.StorageSize(), 0);
    File out(UTF8);
    r.WriteTo(out);
    EXPECT_EQ(out.Bytes(), "<r:Root>\r\n  <r:Req>x</r:Req>\r\n</r:Root>\r\n");
}

TEST(XmlTree, UndecidedTreesRaise)
{
    Element root = TreeElement("r:Root", occRequired, nullptr);
    Node r(&root);
    File out(UTF8);
    // No IsComplete has run, so the status is still unknown and writing raises. FAIL returns from
    // the test instead of throwing, so the catch below cannot hide a missing exception.
    try {
        r.WriteTo(out);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(TKaString(e.Message), "r:Root:Export error:Unknown status.");
    }
    Node unresolved(&root);
    // An occurrence that still depends on an event must be resolved before the check, or
    // IsComplete raises.
    unresolved.SetOccurs(occEvent);
    try {
        unresolved.IsComplete();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(TKaString(e.Message), "r:Root:neznama occurance(occur == NotSet)");
    }
    // Add on a leaf needs a parent above it, and this one has none.
    Leaf orphan(&root, "x");
    try {
        orphan.Add(new Leaf(&root, "y"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(TKaString(e.Message), "r:Root Chyba :EmptyLeaf::Add - m_parent == NULL  ");
    }
}

// Both tag names and the value have accented letters, so a writer that converted only the values
// would fail here.
TEST(XmlTree, UTF8WriterConvertsEveryText)
{
    Element root = TreeElement("r:Kořen", occRequired, nullptr);
    Element leaf = TreeElement("r:Jméno", occRequired, nullptr);
    Node r(&root);
    r.Add(new Leaf(&leaf, "Říha"));
    ASSERT_TRUE(r.IsComplete());
    File out(UTF8);
    r.WriteTo(out);
    TKaString expected("<r:Kořen>\r\n  <r:Jméno>Říha</r:Jméno>\r\n</r:Kořen>\r\n");
    // Converts the expected text in place, so that the test need not spell out the UTF-8 bytes.
    expected.ToUTF8();
    EXPECT_EQ(out.Bytes(), expected.c_str());
}

}  // namespace
