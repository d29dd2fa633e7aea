#include "BoardFiles.h"
#include "DisplayTest.h"
#include "support/WaitUntil.h"

namespace {

using ::PrintTo;

const std::array<std::string, 6>& kWords = kWordsCrossingUnlike;

// The stop icon is a red disc and the exclamation icon a yellow triangle: count the pixels of
// each colour in the box.
int CountPixels(const ScreenImage& image, bool (*kind)(std::uint32_t)) {
    int count = 0;
    for (int y = image.Top(); y < image.Top() + image.Height(); ++y)
        for (int x = image.Left(); x < image.Left() + image.Width(); ++x)
            count += kind(image.At(x, y)) ? 1 : 0;
    return count;
}
bool IsStopRed(std::uint32_t rgb) {
    return (rgb >> 16) >= 180 && ((rgb >> 8) & 0xFF) <= 80 && (rgb & 0xFF) <= 80;
}
bool IsWarningYellow(std::uint32_t rgb) {
    return (rgb >> 16) >= 180 && ((rgb >> 8) & 0xFF) >= 140 && (rgb & 0xFF) <= 100;
}

class MessageBox : public DisplayTest {
protected:
    testing::AssertionResult ShowsStopIcon(const XWindowState& box) {
        std::optional<ScreenImage> image;
        // The box may be mapped a moment before it is painted.
        const bool red = WaitUntil(
            [&] {
                image = Capture(box.x, box.y, box.width, box.height);
                return CountPixels(*image, IsStopRed) >= 100;
            },
            kPatience);
        const int yellow = CountPixels(*image, IsWarningYellow);
        if (red && yellow < 20)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the box shows " << CountPixels(*image, IsStopRed) << " red and " << yellow
               << " yellow pixels, not the stop icon";
    }

    // Waits for the one message box and checks its caption and text.
    std::optional<XWindowState> ExpectBox(const std::string& text,
                                          const std::string& caption = "Vestrel") {
        std::optional<XWindowState> box = Program().WaitForMessageBox();
        EXPECT_TRUE(box) << "no message box appeared";
        if (!box)
            return box;
        EXPECT_EQ(box->name, caption);
        EXPECT_EQ(box->messageText, text);
        EXPECT_EQ(Program().MessageBoxes().size(), 1u);
        return box;
    }

    testing::AssertionResult WaitForNoBox() {
        if (WaitUntil([&] { return Program().MessageBoxes().empty(); }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the message box is still open";
    }

    // The box's OK button: Qt lays it out at the bottom right.
    void ClickOk(const XWindowState& box) {
        Input().Click(box.x + box.width - 50, box.y + box.height - 24);
    }

    // The program goes on: a press with a grid file now shows the words.
    void ExpectPressShowsWords() {
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), kWords);
        ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
        EXPECT_TRUE(WaitForBoard(GridLooks(kWords)));
    }
};

struct Dismissal {
    const char* name;
    bool click; // else Enter
};

class MissingGridFile : public MessageBox, public testing::WithParamInterface<Dismissal> {};

TEST_P(MissingGridFile, IsReportedWithTheStopIconAndTheProgramGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    const std::optional<XWindowState> box = ExpectBox("outfile05.txt was not found.");
    ASSERT_TRUE(box);
    EXPECT_TRUE(ShowsStopIcon(*box));
    EXPECT_EQ(BoardMismatch(CaptureBoard(), StartLooks()), "");

    if (GetParam().click)
        ClickOk(*box);
    else
        Input().Key("Return");
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
    EXPECT_EQ(BoardMismatch(CaptureBoard(), StartLooks()), "");
    ExpectPressShowsWords();
}

INSTANTIATE_TEST_SUITE_P(Ok, MissingGridFile,
                         testing::Values(Dismissal{"Enter", false}, Dismissal{"Click", true}),
                         ParamName{});

struct ExecutableName {
    const char* name;
    const char* file;
    const char* caption;
};

class RenamedExecutable : public MessageBox, public testing::WithParamInterface<ExecutableName> {};

// The program names itself after its executable's file name, without the extension: a copy
// under another name captions its boxes with that name.
TEST_P(RenamedExecutable, CaptionsTheBoxWithTheExecutablesName) {
    VestrelLaunch launch = DefaultLaunch();
    launch.executable = Bin() / GetParam().file;
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, StartLooks()));
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    EXPECT_TRUE(ExpectBox("outfile05.txt was not found.", GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedExecutable,
                         testing::Values(ExecutableName{"Bare", "Wordboard", "Wordboard"},
                                         ExecutableName{"WithExtension", "Wordboard.exe",
                                                        "Wordboard"},
                                         // File names are UTF-8 on Linux.
                                         ExecutableName{"Utf8", "W\u00F6rterbrett.exe",
                                                        "W\u00F6rterbrett"}),
                         ParamName{});

TEST_F(MessageBox, GridFileLockedByAnotherProcessIsASharingViolation) {
    WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
    WriteGridFile(Work(), kWords);
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ChildLaunch holder;
    holder.argv = {"flock", "outfile05.txt", "sh", "-c", "echo > held && exec sleep 600"};
    holder.workingFolder = Work();
    holder.ownProcessGroup = true;
    auto lock = std::make_unique<ChildProcess>(holder);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Work() / "held"); }, kPatience))
        << "flock did not take the lock";

    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    const std::optional<XWindowState> box =
        ExpectBox("A sharing violation occurred while accessing outfile05.txt.");
    ASSERT_TRUE(box);
    EXPECT_TRUE(ShowsStopIcon(*box));
    EXPECT_EQ(BoardMismatch(CaptureBoard(), StartLooks()), "");
    ClickOk(*box);
    ASSERT_TRUE(WaitForNoBox());

    lock.reset();
    ExpectPressShowsWords();
}

TEST_F(MessageBox, F1InTheControlWindowFailsToLaunchHelp) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    Input().Key("F1");
    const std::optional<XWindowState> box = ExpectBox("Failed to launch help.");
    ASSERT_TRUE(box);
    Input().Key("Return");
    EXPECT_TRUE(WaitForNoBox());
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
}

// As on the platform, the window a box belonged to is active again once the box has gone, so
// the keys a person types next reach it.
TEST_F(MessageBox, KeysReachTheControlWindowAgainAfterTheBoxCloses) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    // Off every window: with no window manager, keys the server sends to no focused window go to
    // the window under the pointer.
    Input().MovePointer(1200, 1000);
    Input().Key("F1");
    ASSERT_TRUE(ExpectBox("Failed to launch help."));
    Input().Key("Return");
    ASSERT_TRUE(WaitForNoBox());
    const std::uint32_t control = Program().ControlWindow()->id;
    EXPECT_TRUE(WaitUntil([&] { return Display().InputFocus() == control; }, kPatience))
        << "the keyboard focus is on window " << Display().InputFocus()
        << ", not on the control window " << control;
    Input().Key("F1");
    EXPECT_TRUE(Program().WaitForMessageBox()) << "F1 after the box went nowhere";
}

} // namespace
