/*
 * Tests the element commands on a design that holds one element of each kind. Dialogs and message
 * boxes are fakes, and each test queues their answers before it runs a command. A command works on
 * the selected element and opens its dialog only when that element's kind takes the value. It
 * reports through its return value and designChanged whether anything changed. Comparing
 * serialized bytes shows that a refused or cancelled command left every element alone. Picture
 * files are written to a temporary directory so that loadPicture reads real images.
 */
#include "fakes.h"
#include "app/dialogs/commondlg.h"
#include "app/util/fontfaces.h"
#include "templates/elementcommands.h"
#include "templates/templatedesign.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = TemplateElementKind;
using Ref = TemplateDocument::Ref;

// A design with one element of each kind, the label selected.
class ElementCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TemplateDocument& doc = design.document();
        TemplateText label = TemplateDesign::labelPattern();
        label.fontName = QStringLiteral("Arial");
        label.fontSize = 7.8;
        label.foreColor = 0x0000FF;
        // The label's font name, size and fore colour set here are what the font dialog is checked
        // to start from.
        label.backColor = -2147483643;
        doc.addLabel(label);
        doc.addField(TemplateDesign::fieldPattern());
        TemplateImage image = TemplateDesign::imagePattern();
        // The size and path differ from what a loaded picture gives, so replacing them shows up in
        // the picture test.
        image.height = 1000;
        image.width = 2000;
        image.path = QStringLiteral("/old/logo.png");
        doc.addImage(image);
        doc.addBarcode(TemplateDesign::barcodePattern());
        doc.addShape(TemplateDesign::shapePattern());
        doc.addLine(TemplateDesign::linePattern());
        // Commands run without select() act on this label.
        design.selected = Ref{Kind::Label, 0};
    }

    void select(Kind kind) { design.selected = Ref{kind, 0}; }
    TemplateDocument& doc() { return design.document(); }

    // The serialized design: equal bytes mean no element changed.
    QByteArray bytes() const
    {
        const QByteArray b = design.document().serialize();
        // An empty serialization would let every bytes comparison pass whatever happened, so it
        // fails the test here.
        EXPECT_FALSE(b.isEmpty());
        return b;
    }

    // pointSizeTenths is in tenths of a point: 120 is 12 points and 80 is 8.
    static CommonDialogs::FontChoice fontChoice(const QString& name, int tenths)
    {
        CommonDialogs::FontChoice c;
        c.name = name;
        c.pointSizeTenths = tenths;
        return c;
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        // Writes raw bytes, for files whose content is not a valid picture.
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    QString writePicture(const QString& name, QSize pixels)
    {
        const QString path = dir.filePath(name);
        // A real PNG that Qt can read back, filled white, with its size given in pixels.
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::white);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    // Members are built in declaration order, so the fakes exist before the dialog and the
    // commands, and they are destroyed after them.
    Fakes fakes;
    QTemporaryDir dir;
    TemplateDesign design{QStringLiteral("Invoice")};
    CommonDlg dialog;
    // Bound to the design and the dialog declared above, which are built before it.
    ElementCommands commands{design, dialog};
};

TEST_F(ElementCommandsTest, TheFontOpensAtWholePointsAndTheElementTakesTheChoice)
{
    // Fed to the fake font dialog as its answer; fontStarts records what the dialog was opened
    // with.
    CommonDialogs::FontChoice chosen = fontChoice(QStringLiteral("Liberation Serif"), 120);
    chosen.weight = 700;
    chosen.italic = true;
    chosen.underline = true;
    chosen.color = 0x00FF00;
    fakeDialogs().fonts.push_back(chosen);
    // Asserted, because the label checks below would otherwise read old values.
    ASSERT_TRUE(commands.font());

    ASSERT_EQ(fakeDialogs().fontStarts.size(), 1);
    const CommonDialogs::FontChoice& start = fakeDialogs().fontStarts[0];
    EXPECT_EQ(start.pointSizeTenths, 80); // 7.8 offered as 8
    EXPECT_EQ(start.name, QStringLiteral("Arial"));
    EXPECT_EQ(start.color, 0x0000FFu);
    const TemplateText& label = doc().labels[0];
    // The dialog returned Liberation Serif, but the label stores Times New Roman. Weight 700
    // becomes bold, and the other flags and the colour are copied.
    EXPECT_EQ(label.fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(label.fontSize, 12);
    EXPECT_TRUE(label.bold);
    EXPECT_TRUE(label.italic);
    EXPECT_TRUE(label.underline);
    EXPECT_EQ(label.foreColor, 0x00FF00);
    EXPECT_TRUE(design.designChanged);
}

TEST_F(ElementCommandsTest, TheFontKeepsTheWindowsFaceTheSystemDrawsWithALiberationFont)
{
    struct Case {
        Kind kind;
        const char* before;
        const char* returned;
        const char* kept;
    };
    // Arial and MS Sans Serif come back as Liberation Sans and are kept. A barcode's Arial that
    // comes back as Liberation Mono becomes Courier New. A face that is no Liberation font is
    // stored as returned.
    for (const Case c : {Case{Kind::Label, "Arial", "Liberation Sans", "Arial"},
                         Case{Kind::Field, "MS Sans Serif", "Liberation Sans", "MS Sans Serif"},
                         Case{Kind::Barcode, "Arial", "Liberation Mono", "Courier New"},
                         Case{Kind::Label, "Arial", "DejaVu Serif", "DejaVu Serif"}}) {
        select(c.kind);
        TemplateElement& e = design.element(*design.selected);
        // A barcode keeps its face in TemplateBarcode, not TemplateText, so the cast depends on
        // the kind. The reference is bound before the command and read after it.
        QString& face = c.kind == Kind::Barcode ? static_cast<TemplateBarcode&>(e).fontName
                                                : static_cast<TemplateText&>(e).fontName;
        face = QString::fromLatin1(c.before);
        fakeDialogs().fonts.push_back(fontChoice(QString::fromLatin1(c.returned), 80));
        // The return value is ignored; only the stored face is checked.
        commands.font();
        EXPECT_EQ(face, QString::fromLatin1(c.kept)) << c.before << " " << c.returned;
    }
}

TEST_F(ElementCommandsTest, TheSameFontAgainLeavesTheDesignUnchangedAndASystemColourStored)
{
    select(Kind::Barcode);
    const TemplateBarcode before = doc().barcodes[0];
    // Black comes back: what the barcode's system colour (button text) was shown as.
    fakeDialogs().fonts.push_back(fontChoice(QStringLiteral("Liberation Sans"), 80));
    // The barcode's size of 7.8 comes back as 8, so even the same face counts as a change.
    commands.font();
    const TemplateBarcode& after = doc().barcodes[0];
    EXPECT_EQ(after.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(after.fontSize, 8);
    EXPECT_EQ(after.foreColor, before.foreColor);
    EXPECT_TRUE(design.designChanged); // 7.8 became 8

    design.designChanged = false;
    CommonDialogs::FontChoice same = fontChoice(QStringLiteral("Liberation Sans"), 80);
    // The colour the dialog was opened with is returned unchanged, so the stored colour must stay
    // as it was rather than take the shown value.
    same.color = fakeDialogs().fontStarts.last().color;
    fakeDialogs().fonts.push_back(same);
    // Same face, size and colour: font() returns false and designChanged stays false.
    EXPECT_FALSE(commands.font());
    EXPECT_EQ(doc().barcodes[0].foreColor, before.foreColor);
    EXPECT_FALSE(design.designChanged);
}

TEST_F(ElementCommandsTest, ACancelledDialogChangesNothing)
{
    struct Case {
        const char* command;
        Kind kind;
        std::function<bool(ElementCommands&)> run;
    };
    // Each case gives every dialog queue a cancel, so whichever dialog the command opens returns
    // nothing.
    const Case cases[] = {
        {"font", Kind::Label, &ElementCommands::font},
        {"font", Kind::Barcode, &ElementCommands::font},
        {"back colour", Kind::Label, &ElementCommands::backColor},
        {"back colour", Kind::Field, &ElementCommands::backColor},
        {"line colour", Kind::Line, &ElementCommands::lineColor},
        {"shape colour", Kind::Shape, &ElementCommands::shapeColor},
        {"picture", Kind::Image, &ElementCommands::loadPicture},
    };
    for (const Case& c : cases) {
        select(c.kind);
        fakeDialogs().fonts.push_back(std::nullopt);
        fakeDialogs().colors.push_back(std::nullopt);
        fakeDialogs().files.push_back(std::nullopt);
        const QByteArray before = bytes();
        EXPECT_FALSE(c.run(commands)) << c.command;
        EXPECT_EQ(bytes(), before) << c.command;
        EXPECT_FALSE(design.designChanged) << c.command;
        // Cleared, so that an answer the command did not read cannot answer the next case.
        fakeDialogs().fonts.clear();
        fakeDialogs().colors.clear();
        fakeDialogs().files.clear();
    }
    // No case shows a message on cancel.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(ElementCommandsTest, EachColourGoesToItsOwnKindOnly)
{
    struct Case {
        const char* command;
        Kind kind;
        std::function<bool(ElementCommands&)> run;
        bool applies;
    };
    // Each colour command only acts on the kinds that have that colour. Back colour acts on labels
    // and fields, line colour on lines, and shape colour on frames. For any other kind the command
    // returns false and the dialog does not open.
    const Case cases[] = {
        {"back colour", Kind::Label, &ElementCommands::backColor, true},
        {"back colour", Kind::Field, &ElementCommands::backColor, true},
        {"back colour", Kind::Image, &ElementCommands::backColor, false},
        {"back colour", Kind::Shape, &ElementCommands::backColor, false},
        {"line colour", Kind::Line, &ElementCommands::lineColor, true},
        {"line colour", Kind::Shape, &ElementCommands::lineColor, false},
        {"shape colour", Kind::Shape, &ElementCommands::shapeColor, true},
        {"shape colour", Kind::Line, &ElementCommands::shapeColor, false},
    };
    for (const Case& c : cases) {
        select(c.kind);
        design.designChanged = false;
        // One colour is queued per case; only an applying command reads it.
        fakeDialogs().colors.push_back(0x123456);
        const QByteArray before = bytes();
        EXPECT_EQ(c.run(commands), c.applies) << c.command;
        EXPECT_EQ(design.designChanged, c.applies) << c.command;
        if (!c.applies) {
            EXPECT_EQ(bytes(), before) << c.command;
            fakeDialogs().colors.clear(); // the dialog never opened
        }
    }
    // After the loop every applying element holds 0x123456. Shape colour sets the frame's border
    // colour and leaves its back colour at the pattern's. All four dialogs that opened were titled
    // Back Color.
    EXPECT_EQ(doc().labels[0].backColor, 0x123456);
    EXPECT_EQ(doc().fields[0].backColor, 0x123456);
    EXPECT_EQ(doc().lines[0].color, 0x123456);
    EXPECT_EQ(doc().shapes[0].borderColor, 0x123456);
    EXPECT_EQ(doc().shapes[0].backColor, TemplateDesign::shapePattern().backColor);
    // Every colour dialog that opened was titled so.
    EXPECT_EQ(fakeDialogs().colorTitles, QStringList(4, QStringLiteral("Back Color")));
}

TEST_F(ElementCommandsTest, NothingSelectedRunsNoCommand)
{
    // With no selection every command returns false before any dialog opens, so neither fontStarts
    // nor colorStarts records a start.
    design.selected.reset();
    const QByteArray before = bytes();
    EXPECT_FALSE(commands.font());
    EXPECT_FALSE(commands.backColor());
    EXPECT_FALSE(commands.align(2));
    EXPECT_FALSE(commands.borderWidth(3));
    EXPECT_FALSE(commands.shapeKind(4));
    EXPECT_TRUE(fakeDialogs().fontStarts.isEmpty());
    EXPECT_TRUE(fakeDialogs().colorStarts.isEmpty());
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(design.designChanged);
}

TEST_F(ElementCommandsTest, AlignmentWidthsAndKindSetTheirKindsValue)
{
    struct Case {
        const char* command;
        Kind kind;
        std::function<bool(ElementCommands&)> run;
        std::function<int(TemplateDocument&)> value;
        int expect;
    };
    // align takes 2 for centred and 1 for right. borderWidth, shapeKind and lineWidth store their
    // argument in the field each case reads.
    const Case cases[] = {
        {"field centred", Kind::Field, [](ElementCommands& c) { return c.align(2); },
         [](TemplateDocument& d) { return d.fields[0].alignment; }, 2},
        {"label right", Kind::Label, [](ElementCommands& c) { return c.align(1); },
         [](TemplateDocument& d) { return d.labels[0].alignment; }, 1},
        {"frame border 7", Kind::Shape, [](ElementCommands& c) { return c.borderWidth(7); },
         [](TemplateDocument& d) { return d.shapes[0].borderWidth; }, 7},
        {"rounded frame", Kind::Shape, [](ElementCommands& c) { return c.shapeKind(4); },
         [](TemplateDocument& d) { return d.shapes[0].outline; }, 4},
        {"line width 3", Kind::Line, [](ElementCommands& c) { return c.lineWidth(3); },
         [](TemplateDocument& d) { return d.lines[0].borderWidth; }, 3},
    };
    for (const Case& c : cases) {
        select(c.kind);
        design.designChanged = false;
        EXPECT_TRUE(c.run(commands)) << c.command;
        EXPECT_EQ(c.value(doc()), c.expect) << c.command;
        EXPECT_TRUE(design.designChanged) << c.command;
        // The same again changes nothing.
        design.designChanged = false;
        // A second run with the same value returns false and leaves designChanged false: a command
        // reports only a real change.
        EXPECT_FALSE(c.run(commands)) << c.command;
        EXPECT_FALSE(design.designChanged) << c.command;
    }
}

TEST_F(ElementCommandsTest, WidthsAndKindsOnTheWrongElementDoNothing)
{
    select(Kind::Line);
    EXPECT_FALSE(commands.borderWidth(5));
    EXPECT_FALSE(commands.shapeKind(4));
    EXPECT_FALSE(commands.align(2));
    select(Kind::Shape);
    EXPECT_FALSE(commands.shapeKind(2)); // only 0 and 4 are kinds
    // A border width of 11 is refused like the kind 2 above.
    EXPECT_FALSE(commands.borderWidth(11));
    // The pattern's values, outline 0 and width 1, stay as they were.
    EXPECT_EQ(doc().shapes[0].outline, 0);
    EXPECT_EQ(doc().shapes[0].borderWidth, 1);
    EXPECT_EQ(doc().lines[0].borderWidth, 1);
    EXPECT_FALSE(design.designChanged);
}

TEST_F(ElementCommandsTest, ALineWidthAlsoGoesToLaterLines)
{
    select(Kind::Line);
    // With a line selected, lineWidth sets both that line and defaultLineWidth.
    EXPECT_TRUE(commands.lineWidth(3));
    EXPECT_EQ(doc().lines[0].borderWidth, 3);
    EXPECT_EQ(design.defaultLineWidth, 3);
    // With a frame selected only later lines take it.
    select(Kind::Shape);
    design.designChanged = false;
    // Returns false because no element changed, even though defaultLineWidth did; designChanged
    // also stays false.
    EXPECT_FALSE(commands.lineWidth(5));
    EXPECT_EQ(design.defaultLineWidth, 5);
    EXPECT_EQ(doc().lines[0].borderWidth, 3);
    EXPECT_EQ(doc().shapes[0].borderWidth, 1);
    EXPECT_FALSE(design.designChanged);
}

TEST_F(ElementCommandsTest, APictureFitsTheImageWhichTakesItsSizeAndPath)
{
    select(Kind::Image);
    // The square picture replaces the image's old size of 1000 by 2000 with 900 by 900, and its
    // path replaces /old/logo.png.
    const QString path = writePicture(QStringLiteral("square.png"), QSize(27, 27));
    fakeDialogs().files.push_back(QStringList{path});
    ASSERT_TRUE(commands.loadPicture());

    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    const CommonDialogs::FileRequest& request = fakeDialogs().fileRequests[0];
    EXPECT_EQ(request.title, QStringLiteral("Open"));
    ASSERT_EQ(request.filters.size(), 1);
    // The single filter lists the picture formats as one semicolon-separated pattern.
    EXPECT_EQ(request.filters[0].second, QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico"));
    EXPECT_FALSE(dialog.CancelError);
    const TemplateImage& image = doc().images[0];
    EXPECT_NEAR(image.height, 900, 1e-6);
    EXPECT_NEAR(image.width, 900, 1e-6);
    EXPECT_EQ(image.path, path);
    EXPECT_TRUE(design.designChanged);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(ElementCommandsTest, APictureForAnotherKindIsNotTaken)
{
    select(Kind::Label);
    // With a label selected the picture is not taken: false, the same bytes, and no change flag.
    fakeDialogs().files.push_back(QStringList{writePicture(QStringLiteral("a.png"), QSize(10, 10))});
    const QByteArray before = bytes();
    EXPECT_FALSE(commands.loadPicture());
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(design.designChanged);
}

TEST_F(ElementCommandsTest, AFileTheTemplateCannotHoldOrQtCannotReadIsRefused)
{
    // A directory with a comma in its name, for the first case's path.
    QDir().mkpath(dir.filePath(QStringLiteral("a,b")));
    struct Case {
        QString path;
        const char* named;
    };
    // The cases are a comma in the path, a quote in the name, a file Qt has no reader for, and
    // text saved under a .png name. Each is refused with one message that names the file.
    const Case cases[] = {
        {writePicture(QStringLiteral("a,b/logo.png"), QSize(10, 10)), "a,b/logo.png"},
        {writePicture(QStringLiteral("say \"cheese\".png"), QSize(10, 10)), "say \"cheese\".png"},
        // A placeable metafile header: a picture Qt has no reader for.
        {writeFile(QStringLiteral("logo.wmf"), QByteArray::fromHex("d7cdc69a0000000000000000")), "logo.wmf"},
        {writeFile(QStringLiteral("notes.png"), "not a picture"), "notes.png"},
    };
    select(Kind::Image);
    const QByteArray before = bytes();
    for (const Case& c : cases) {
        // Cleared for each case, so the size check counts only this case's message.
        fakeMessages().shown.clear();
        fakeDialogs().files.push_back(QStringList{c.path});
        EXPECT_FALSE(commands.loadPicture()) << c.named;
        EXPECT_EQ(bytes(), before) << c.named;
        EXPECT_FALSE(design.designChanged) << c.named;
        ASSERT_EQ(fakeMessages().shown.size(), 1) << c.named;
        // The message contains the bare file name, not only the full path.
        EXPECT_TRUE(fakeMessages().shown[0].text.contains(QFileInfo(c.path).fileName()))
            << fakeMessages().shown[0].text.toStdString();
    }
}

TEST_F(ElementCommandsTest, AFaceNameWithACommaIsRefused)
{
    const QByteArray before = bytes();
    // A face name with a comma is refused like a path with one, with a single error message.
    fakeDialogs().fonts.push_back(fontChoice(QStringLiteral("Odd, Face"), 100));
    EXPECT_FALSE(commands.font());
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(design.designChanged);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("Odd, Face")));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("Error Message"));
}

}
