// Modify: property assignments with quoted, bare and expression values, create and destroy of
// objects (the exact commands of the ABC classification and of moving an object to another
// band), commands that fail and change nothing, and the notifications listeners receive.

#include "runtime/dw/describe.h"
#include "runtime/dw/modify.h"
#include "runtime/dw/syntax_writer.h"
#include "runtime/dw/testdata/fixtures.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using rt::test::utf8;

// Writes each notification as a short text such as "set cp.x" or "create t_foot", so a test can
// compare the whole sequence with a list of strings.
class ChangeRecorder : public DefinitionListener {
public:
    void definition_changed(const DefinitionChange& change) override {
        std::string kind = change.kind == DefinitionChange::Kind::PropertyChanged ? "set"
                           : change.kind == DefinitionChange::Kind::ObjectCreated ? "create"
                                                                                  : "destroy";
        // Changes of whole objects carry an empty property, and then the dot is left out as well.
        m_changes.push_back(kind + " " + change.object + (change.property.empty() ? "" : "." + change.property));
    }
    std::vector<std::string> m_changes;
};

// Writes a property with modify and reads it back with describe_path, often through another
// spelling of the path: what "#2.visible" sets is read as "cz.visible", and "cz.tag" as "#2.tag".
TEST(Modify, AssignmentsTakeEffect) {
    // The answer is what describing gives, which need not be the text written: 'No' reads back as
    // "no", and setting cz.ddlb.limit turns the edit style into "ddlb". Inside quotes ~t stands
    // for a tab and ~' for a quote, so '1~tif(cp=~'x~',1,0)' is stored as 1, a tab and
    // if(cp='x',1,0).
    struct Case {
        const char* command;
        const char* path;
        std::string answer;
    } cases[] = {
        {"Datawindow.Grid.ColumnMove='No'", "datawindow.grid.columnmove", "no"},
        {"Datawindow.Selected.Mouse=Yes", "datawindow.selected.mouse", "yes"},
        {"Datawindow.Row.Resize='0'", "datawindow.row.resize", "0"},
        {"DataWindow.ReadOnly=Yes", "datawindow.readonly", "yes"},
        {"cp.y=1", "cp.y", "1"},
        {"cp.background.mode='1'", "cp.background.mode", "1"},
        {"cp.border='0'", "cp.border", "0"},
        {"cp.color='16711680'", "cp.color", "16711680"},
        {"cp.font.weight='700'", "cp.font.weight", "700"},
        {"cp_t.color='16711680'", "cp_t.color", "16711680"},
        {"cp_t.text=\"新 车牌\"", "cp_t.text", "新 车牌"},
        {"#2.visible=0", "cz.visible", "0"},
        {"cz.visible='1~tif(cp=~'x~',1,0)'", "cz.visible", "1\tif(cp='x',1,0)"},
        {"cz.tag='Y'", "#2.tag", "Y"},
        {"cz.tabsequence=30", "cz.tabsequence", "30"},
        {"cz.protect='1'", "cz.protect", "1"},
        {"gzsx.initial='0'", "gzsx.initial", "0"},
        {"cz.ddlb.limit=10", "cz.edit.style", "ddlb"},
        {"cz.edit.style='dddw'", "cz.edit.style", "dddw"},
        {"DataWindow.Header.Height='120'", "datawindow.header.height", "120"},
        {"DataWindow.Detail.Color='553648127\t Case(je when is<=0.7 then 255 Else 0)'", "datawindow.detail.color",
         "553648127\t Case(je when is<=0.7 then 255 Else 0)"},
        {"DataWindow.Table.Sort='je D'", "datawindow.table.sort", "je D"},
        {"DataWindow.Table.Filter=\"sm = '未回访'\"", "datawindow.table.filter", "sm = '未回访'"},
        {"DataWindow.Table.UpdateTable='other'", "datawindow.table.updatetable", "other"},
        {"Datawindow.Print.Documentname='月报'", "datawindow.print.documentname", "月报"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Loaded anew for each case, so no assignment can influence the next one.
        Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
        EXPECT_EQ(modify(d, c.command), "");
        EXPECT_EQ(utf8(describe_path(d, c.path)), utf8(c.answer));
    }
}

// Covers both ways of writing a select: set_property takes the text as it is, modify takes it
// quoted and escaped.
TEST(Modify, SelectCanBeReplacedAndNarrowedKeepingItsArguments) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    std::string select = describe_path(d, "DataWindow.Table.Select");
    std::string narrowed = select + " and ( x.zt <> '是' ) and (1 = 1) ";
    // The quotes around the compared word need no ~ here, because set_property does not read its
    // value as command text.
    EXPECT_EQ(set_property(d, "DataWindow.Table.Select", narrowed), "");
    EXPECT_EQ(describe_path(d, "DataWindow.Table.Select"), narrowed);
    // The retrieval arguments are kept apart from the select text, so replacing the text leaves
    // both of them in place.
    EXPECT_EQ(d.table().arguments.size(), 2u);
    // The same kind of quotes has to be written as ~' here, or the value would end at the first of
    // them.
    EXPECT_EQ(modify(d, "DataWindow.Table.Select='select 1 from t where a = ~'b~''"), "");
    EXPECT_EQ(describe_path(d, "DataWindow.Table.Select"), "select 1 from t where a = 'b'");
    // The new text survives the syntax.
    ParseResult again = parse_syntax(write_syntax(d));
    // Stops the test when the syntax cannot be read, since the next line uses the parsed
    // definition.
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.definition->table().select, "select 1 from t where a = 'b'");
}

// Mixes the separators (blank, carriage return with line feed, line feed with tab) and the value
// forms (bare, single quotes, double quotes) in one text. describe answers several paths at once,
// one value per line.
TEST(Modify, SeveralAssignmentsInOneText) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    EXPECT_EQ(modify(d, "cp.x=10 cp.y='20'\r\ncz.x=\"30\"\n\tDataWindow.Detail.Height=90"), "");
    EXPECT_EQ(describe(d, "cp.x cp.y cz.x DataWindow.Detail.Height"), "10\n20\n30\n90");
}

// Runs each text on its own copy and then checks four things: the error has a position, the
// content is unchanged, the objects are the same instances, and no listener was called.
TEST(Modify, AFailingTextChangesNothing) {
    const Definition original = test::load_fixture("dw_grid_follow_up_list.dw");
    // The last entries test the undoing itself. In "destroy cp_t cp.x=1 create text(... name=cp_t)
    // nosuch.y=0" the new cp_t must go first, then cp gets its old x, and at last the old cp_t
    // returns to its former place.
    const char* failing[] = {
        "nosuch.x=1",
        "cp.x=abc",
        "cp.sparkle=1",
        "cp.type='text'",
        "cp.coltype='long'",
        "cp.name=other",
        "cp.alignment='9'",
        "cp.band=middle",
        "cp.band='trailer.1'",
        "cp.visible='x~tif(1,1,0)'",
        "cp.x=",
        "cp.x",
        "cp.x='1",
        "= 1",
        "DataWindow.Column.Count=3",
        "DataWindow.Objects='a'",
        "DataWindow.Header.1.Height='0'",
        "datawindow.processing=0",
        "destroy nosuch",
        "destroy",
        "create window(x=1)",
        "create text(band=header name=cp_t)",
        "create column(band=detail id=1 name=cp)",
        "create column(band=detail id=99 name=zz)",
        "create text(band=header text='x' name=)",
        // A valid part before the failing one is undone too.
        "cp.x=1 cz.x=2 DataWindow.Detail.Height=5 cp.y=nope",
        "destroy cp_t cp.x=1 create text(band=header name=cp_t) nosuch.y=0",
        "create text(band=header text='a' name=t_new) t_new.x=5 destroy cz t_new.y=zz",
        "gzsx.initial='9' cz.ddlb.limit=3 DataWindow.Table.Sort='cp A' cp.sparkle=1",
        "destroy cz create column(band=detail id=2 name=cz) destroy sm create text(name=sm x=1) bad",
    };
    for (const char* command : failing) {
        SCOPED_TRACE(command);
        Definition d = original;
        // Taken from the copy, not from the original, whose objects are other instances.
        std::vector<const Object*> addresses;
        for (const auto& object : d.objects())
            addresses.push_back(object.get());
        ChangeRecorder recorder;
        d.add_listener(&recorder);
        std::string error = modify(d, command);
        EXPECT_NE(error, "");
        // rfind with start 0 can match at the beginning alone, so this tests that the error starts
        // with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        EXPECT_TRUE(d == original) << utf8(write_syntax(d));
        // Guards the loop below, which uses the same index for both lists.
        ASSERT_EQ(d.objects().size(), addresses.size());
        // Equal content is not enough: a rollback that put clones in place of the objects would
        // pass the comparison above and fail here.
        for (std::size_t i = 0; i < addresses.size(); ++i)
            EXPECT_EQ(d.objects()[i].get(), addresses[i]) << "objects keep their addresses";
        EXPECT_TRUE(recorder.m_changes.empty());
    }
}

TEST(Modify, ErrorTextNamesThePosition) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    // An unknown property is reported where its path starts: "cp.x=1 " takes up 7 characters, so
    // the path stands at column 8.
    EXPECT_EQ(modify(d, "cp.x=1 nosuch.y=2"), "line 1, column 8: unknown property 'nosuch.y'");
    // A refused value is reported where the value starts. On the second line the blank is column
    // 1, cp.alignment fills columns 2 to 13, '=' is column 14 and the opening quote column 15.
    EXPECT_EQ(modify(d, "cp.x=1\n cp.alignment='7'"), "line 2, column 15: cp.alignment: value must be a whole number from 0 to 3");
    // set_property gives the bare reason, since there is no command text to point into.
    EXPECT_EQ(set_property(d, "cp.x", "wide"), "value must be a whole number");
    EXPECT_EQ(set_property(d, "nosuch.x", "1"), "unknown property 'nosuch.x'");
}

// The six objects of the ABC classification, created with the exact commands it issues.
std::vector<std::string> abc_create_commands(const std::string& column, const std::string& height,
                                             const std::string& y) {
    // Three computes for the detail band, then their three header texts. The computes take the
    // given height, and the two percentages the given column; the texts take y. Some pieces are
    // wrapped in std::string because two string literals cannot be joined with +.
    return {
        "create compute(band=detail alignment='1' expression='cumulativepercent(" + column + " for all)'" +
            " border='0' color='0' x='1' y='1' height='" + height + "' width='230'" +
            " format='0.00%' name=percent_cumulative font.face='宋体' font.height='-9' font.weight='400'" +
            " font.family='0' font.pitch='2' font.charset='134' background.mode='1' background.color='553648127' )",
        "create compute(band=detail alignment='1' expression='percent(" + column + " for all)'" +
            " border='0' color='0' x='1' y='1' height='" + height + "' width='200'" +
            " format='0.00%' name=percent_current font.face='宋体' font.height='-9' font.weight='400'" +
            " font.family='0' font.pitch='2' font.charset='134' background.mode='1' background.color='553648127' )",
        "create compute(band=detail alignment='2' expression='GetRow()'" + std::string(" border='0' color='0' x='1' y='1' height='") +
            height + "' width='160'" +
            " format='[general]' name=percent_order font.face='宋体' font.height='-9' font.weight='400'" +
            " font.family='0' font.pitch='2' font.charset='134' background.mode='1' background.color='553648127' )",
        "create text(band=header alignment='2' text='累计占比' border='0' color='0'" + std::string(" x='364' y='") + y +
            "' height='54' width='230'  font.face='宋体' font.height='-9'" +
            " font.weight='400'  font.family='0' font.pitch='2' font.charset='134'" +
            " background.mode='1' background.color='553648127' name=percent_cumulative_t )",
        "create text(band=header alignment='2' text='占比' border='0' color='0'" + std::string(" x='164' y='") + y +
            "' height='54' width='200'  font.face='宋体' font.height='-9'" +
            " font.weight='400'  font.family='0' font.pitch='2' font.charset='134'" +
            " background.mode='1' background.color='553648127' name=percent_current_t )",
        "create text(band=header alignment='2' text='排名' border='0' color='0'" + std::string(" x='1' y='") + y +
            "' height='54' width='160'  font.face='宋体' font.height='-9'" +
            " font.weight='400'  font.family='0' font.pitch='2' font.charset='134'" +
            " background.mode='1' background.color='553648127' name=percent_order_t )",
    };
}

// Plays the whole sequence on one definition: collapse the group bands, destroy what an earlier
// run may have left, create the six objects, colour the detail band, and then do all but the first
// step once more.
TEST(Modify, AbcClassificationCommandsRunAsIssued) {
    Definition d = test::load_fixture("dw_group_owner_plate.dw");
    // Group bands to height 0 while the trailer height is a number.
    for (int level = 1;; ++level) {
        // The levels are walked until the trailer height is empty or contains something other than
        // digits, which ends the loop after the last group without knowing the number of groups.
        std::string trailer = describe_path(d, "Datawindow.Trailer." + std::to_string(level) + ".Height");
        if (trailer.empty() || trailer.find_first_not_of("0123456789") != std::string::npos)
            break;
        EXPECT_EQ(modify(d, "Datawindow.Header." + std::to_string(level) + ".Height='0'"), "");
        EXPECT_EQ(modify(d, "Datawindow.Trailer." + std::to_string(level) + ".Height='0'"), "");
    }
    EXPECT_EQ(d.groups()[0].trailer.height, 0);
    EXPECT_EQ(d.groups()[1].trailer.height, 0);
    // First run: the destroys fail and change nothing.
    for (const char* name : {"percent_current", "percent_cumulative", "percent_order", "percent_current_t",
                             "percent_cumulative_t", "percent_order_t"})
        EXPECT_NE(modify(d, std::string("destroy ") + name), "");

    std::string height = describe_path(d, "DataWindow.Detail.height");
    // Fixes the height that is passed on to the create commands as text; the box compared further
    // down has the same 64.
    EXPECT_EQ(height, "64");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // In the second run the six objects exist, so every destroy must succeed. Without them the
        // creates would fail, because a name already in use is refused.
        if (run == 1) {
            for (const char* name : {"percent_current", "percent_cumulative", "percent_order", "percent_current_t",
                                     "percent_cumulative_t", "percent_order_t"})
                EXPECT_EQ(modify(d, std::string("destroy ") + name), "");
        }
        for (const auto& command : abc_create_commands("je", height, "-7")) {
            SCOPED_TRACE(utf8(command));
            EXPECT_EQ(modify(d, command), "");
        }
        // The colour expression uses percent_cumulative, one of the objects just created. The
        // value holds a real tab between the default and the expression, not the ~t escape.
        EXPECT_EQ(modify(d, "DataWindow.Detail.Color='553648127\t Case(percent_cumulative when is<=0.7 then 255 when "
                            "is<=0.9 then 65535 Else 16777215)'"),
                  "");
    }
    const auto& cumulative = static_cast<const ComputeObject&>(*d.find_object("percent_cumulative"));
    EXPECT_EQ(cumulative.expression, "cumulativepercent(je for all)");
    // The order is x, y, width, height, while the command names height before width: width='230'
    // and height='64' must not change places.
    EXPECT_EQ(cumulative.box, (Box{1, 1, 230, 64}));
    EXPECT_EQ(cumulative.alignment, 1);
    EXPECT_EQ(cumulative.format, "0.00%");
    EXPECT_EQ(cumulative.font.face, "宋体");
    EXPECT_EQ(cumulative.font.charset, 134);
    // The colour is kept as text, which is why it is compared with a string.
    EXPECT_EQ(cumulative.background.color.value, "553648127");
    const auto& rank_text = static_cast<const TextObject&>(*d.find_object("percent_order_t"));
    EXPECT_EQ(rank_text.text, "排名");
    // The y of -7 was passed as text in quotes, so this also covers a negative number.
    EXPECT_EQ(rank_text.box.y, -7);
    EXPECT_EQ(rank_text.band.kind, BandKind::Header);
    EXPECT_EQ(describe_path(d, "percent_order.expression"), "GetRow()");
    EXPECT_EQ(describe_path(d, "DataWindow.Detail.Color"),
              "553648127\t Case(percent_cumulative when is<=0.7 then 255 when is<=0.9 then 65535 Else 16777215)");

    // One set of the six objects after two runs, listed once each.
    std::string objects = describe_path(d, "datawindow.objects");
    // A tab is put around the list and around the name, so percent_cumulative_t cannot match
    // inside a longer name and the first and last entries are found as well. Equal first and last
    // positions rule out a second occurrence.
    for (const char* name : {"percent_current", "percent_cumulative_t"}) {
        std::string tabbed = "\t" + objects + "\t";
        std::string needle = std::string("\t") + name + "\t";
        EXPECT_EQ(tabbed.find(needle), tabbed.rfind(needle)) << name;
    }
    // The reset and highlight of the detail objects, "_t" changes of texts that do not exist fail harmlessly.
    EXPECT_EQ(modify(d, "je.background.mode='1'"), "");
    // Adding "_t" to an object that is itself a text gives a name nobody has. The command must
    // answer an error, and the assignments after it must still work.
    EXPECT_NE(modify(d, "percent_order_t_t.color='0'"), "");
    EXPECT_EQ(modify(d, "je.color='16711680'"), "");
    EXPECT_EQ(modify(d, "je.font.weight='700'"), "");

    // The definition with the created objects still reads back as it is.
    ParseResult again = parse_syntax(write_syntax(d));
    // The comparison below uses the parsed definition, so a failed parse has to stop the test
    // here.
    ASSERT_TRUE(again.ok()) << again.error.text();
    EXPECT_TRUE(*again.definition == d);
}

// The object's line as the grid services cut it out of DataWindow.Syntax: from the line feed
// after the previous carriage return through its own closing carriage return.
std::string object_line(const std::string& syntax, const std::string& name) {
    // The blank after the name keeps cz from matching cz_t, and searching from the end takes the
    // last place where this text stands.
    std::size_t marker = syntax.rfind("name=" + name + " ");
    std::size_t end = syntax.find('\r', marker);
    std::size_t start = syntax.rfind('\r', marker);
    // With carriage returns at 10 and 50, substr(11, 40) covers 11 to 50: the line feed at the
    // front and the closing carriage return are both included.
    return syntax.substr(start + 1, end - start);
}

// Destroys a column object and creates it again from its own syntax line with just the band
// changed, then checks that nothing else about it was lost on the way.
TEST(Modify, AnObjectMovesToAnotherBandByDestroyAndCreateOfItsOwnLine) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    // A copy from before the move, to compare the recreated column with at the end.
    const Definition before = d;
    std::string line = object_line(describe_path(d, "datawindow.syntax"), "cz");
    // Makes sure the cut line really has the line feed and carriage return around it, so the
    // create below proves that modify accepts them.
    ASSERT_EQ(line.front(), '\n');
    ASSERT_EQ(line.back(), '\r');
    std::size_t band = line.find("detail");
    // Both band names have six letters. The capital H is intended: the band must be recognised in
    // any case and is described as "header" afterwards.
    line.replace(band, 6, "Header");
    ChangeRecorder recorder;
    d.add_listener(&recorder);
    EXPECT_EQ(modify(d, "destroy cz"), "");
    // "!" is the answer for an object that does not exist.
    EXPECT_EQ(describe_path(d, "cz.band"), "!");
    EXPECT_EQ(describe_path(d, "DataWindow.Column.Count"), "9") << "the column stays in the table";
    EXPECT_EQ(modify(d, "create " + line), "");
    EXPECT_EQ(modify(d, "cz.y=1"), "");
    EXPECT_EQ(describe_path(d, "cz.band"), "header");
    EXPECT_EQ(describe_path(d, "cz.y"), "1");
    // The recreated object is tied to the same table column, so it can again be reached by number.
    EXPECT_EQ(describe_path(d, "#2.name"), "cz");
    EXPECT_EQ(recorder.m_changes, (std::vector<std::string>{"destroy cz", "create cz", "set cz.y"}));
    // Apart from the band, the position and its place in the object list, the column is as it was.
    auto& moved = static_cast<ColumnObject&>(*d.find_object("cz"));
    // Puts the band and the y back to their values before the move, on the object itself, so that
    // equals compares everything else.
    moved.band = BandRef{BandKind::Detail, 0};
    moved.box.y = 4;
    EXPECT_TRUE(moved.equals(*before.find_object("cz")));
}

// Creating an object and destroying it again must leave the definition as it was loaded.
TEST(Modify, CreateThenDestroy) {
    Definition d = test::load_fixture("d_graph_object.dw");
    EXPECT_EQ(modify(d, "create line(band=header x1='0' y1='70' x2='1400' y2='70' name=l_under pen.width='3' )"), "");
    EXPECT_EQ(describe_path(d, "l_under.type"), "line");
    EXPECT_EQ(describe_path(d, "datawindow.objects").substr(0, 9), "checked_t");
    // "\tl_under" has 8 characters, so finding it 8 before the end proves that the new object was
    // added last.
    EXPECT_EQ(describe_path(d, "datawindow.objects").rfind("\tl_under"), describe_path(d, "datawindow.objects").size() - 8);
    EXPECT_EQ(modify(d, "destroy l_under"), "");
    EXPECT_EQ(describe_path(d, "l_under.type"), "!");
    // Compared with a fresh load, which would show anything the created line had left behind.
    EXPECT_TRUE(d == test::load_fixture("d_graph_object.dw"));
    EXPECT_NE(modify(d, "destroy l_under"), "") << "an unknown name fails";
}

TEST(Modify, ListenersHearEveryChangeInOrderAfterTheWholeText) {
    Definition d = test::load_fixture("dw_grid_follow_up_list.dw");
    ChangeRecorder recorder;
    d.add_listener(&recorder);
    // Paths are written in mixed case and once by number, but the listener receives them in lower
    // case and with the column's name: CP.X arrives as cp.x and #2.initial as cz.initial.
    EXPECT_EQ(modify(d, "CP.X=1 DataWindow.Table.Sort='cp A' datawindow.header.height=10 #2.initial='a' "
                        "create text(band=footer text='t' name=t_foot) destroy t_foot"),
              "");
    // t_foot is gone by the time listeners are called, yet both its creation and its removal are
    // reported, in the order of the commands.
    EXPECT_EQ(recorder.m_changes, (std::vector<std::string>{"set cp.x", "set datawindow.table.sort",
                                                            "set datawindow.header.height", "set cz.initial",
                                                            "create t_foot", "destroy t_foot"}));
    recorder.m_changes.clear();
    EXPECT_EQ(set_property(d, "DataWindow.ReadOnly", "yes"), "");
    // A write through set_property is announced in the same form as one through modify.
    EXPECT_EQ(recorder.m_changes, (std::vector<std::string>{"set datawindow.readonly"}));
    d.remove_listener(&recorder);
    EXPECT_EQ(modify(d, "cp.x=2"), "");
    // Still the one entry from set_property, so the change made after remove_listener was not
    // delivered.
    EXPECT_EQ(recorder.m_changes.size(), 1u);

    Definition copy = d;
    EXPECT_EQ(modify(copy, "cp.x=3"), "");
    EXPECT_EQ(recorder.m_changes.size(), 1u) << "a copy has no listeners";
}

// Checks a created object against the definition it joins: its band must exist and its name must
// be free.
TEST(Modify, CreatedObjectsAreCheckedAgainstTheDefinition) {
    Definition d = test::load_fixture("dw_group_owner_plate.dw");
    EXPECT_EQ(modify(d, "create text(band=trailer.2 text='x' name=t_new)"), "");
    // The fixture accepts trailer.2 but has no third group, so the same text on trailer.3 is
    // refused.
    EXPECT_NE(modify(d, "create text(band=trailer.3 text='x' name=t_new2)"), "");
    // Collides with the t_new created at the start of this test. The band is valid here, so the
    // name is the reason for the refusal.
    EXPECT_NE(modify(d, "create TEXT(band=header name=T_NEW)"), "") << "names ignore case";
    EXPECT_EQ(modify(d, "\ncreate compute(band=summary expression='count(cz for all)' name=c_cnt )\r"), "")
        << "a line cut from the syntax, with its line feed and carriage return";
}

} // namespace
} // namespace rt::dw
