// The display font check: probes, installation from the data folder and
// the confirmation that ends the program when a face stays missing.

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "shell/Fonts.h"
#include "tests/TempDir.h"
#include "tests/shell/ShellFixture.h"

namespace vyk::test {
namespace {

class FontsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app->corpus.gDataDir = dataDir;
    }
};

TEST_F(FontsTest, FacesStartMissingInTheTestProcess) {
    EXPECT_FALSE(FaceAvailable("Velka"));
    EXPECT_FALSE(FaceAvailable("Times Kovra Roman"));
}

TEST_F(FontsTest, InstallFontCopiesIntoANewFontsFolderAndAddsTheFace) {
    PutFontFiles(dataDir);
    InstallFont(app->shell.paths, dataDir, "velka.ttf");
    EXPECT_TRUE(FileExists(fontsDir + "/velka.ttf"));
    EXPECT_TRUE(FaceAvailable("Velka"));
}

TEST_F(FontsTest, InstallFontWithoutItsFileChangesNothing) {
    InstallFont(app->shell.paths, dataDir, "velka.ttf");
    EXPECT_FALSE(FileExists(fontsDir + "/velka.ttf"));
    EXPECT_FALSE(FaceAvailable("Velka"));
}

TEST_F(FontsTest, BothFacesKnownCopiesNothing) {
    AddBothFaces();
    PutFontFiles(dataDir);
    EXPECT_TRUE(CheckDisplayFonts(*app));
    EXPECT_FALSE(FileExists(fontsDir + "/velka.ttf"));
    EXPECT_FALSE(FileExists(fontsDir + "/tmskrmn.ttf"));
    EXPECT_TRUE(app->window.gRomanFontOk);
    EXPECT_TRUE(app->window.gVelkaFontOk);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(FontsTest, MissingFacesWithTheirFilesAreInstalled) {
    PutFontFiles(dataDir);
    app->window.gRomanFontSize = 0;
    app->window.gVelkaFontSize = 0;
    EXPECT_TRUE(CheckDisplayFonts(*app));
    EXPECT_TRUE(FileExists(fontsDir + "/velka.ttf"));
    EXPECT_TRUE(FileExists(fontsDir + "/tmskrmn.ttf"));
    EXPECT_TRUE(app->window.gRomanFontOk);
    EXPECT_TRUE(app->window.gVelkaFontOk);
    EXPECT_EQ(app->window.gRomanFontSize, 11);
    EXPECT_EQ(app->window.gVelkaFontSize, 13);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(app->ProgramEnded());
}

TEST_F(FontsTest, RomanFaceWithoutItsFileEndsWithTheMissingFontMessage) {
    CopyInto("velka.ttf", BuildDataDir, dataDir);
    EXPECT_FALSE(CheckDisplayFonts(*app));

    ASSERT_EQ(dialogs.asked.size(), 1u);
    const MsgRequest& message = dialogs.asked[0];
    EXPECT_EQ(message.text,
              "Unable to load Times Kovra Roman Font.\r'Vyakorsutravali' can't be displayed in Times Kovra Roman.");
    EXPECT_EQ(message.title, "Missing Font");
    EXPECT_EQ(message.icon, MsgIcon::Information);
    EXPECT_EQ(message.buttons, MsgButtons::OK);
    EXPECT_FALSE(app->window.gRomanFontOk);
    EXPECT_TRUE(app->window.gVelkaFontOk);
    EXPECT_TRUE(app->ProgramEnded());
}

TEST_F(FontsTest, VelkaWithoutItsFileIsReportedAfterTheRomanFaceIsConfirmed) {
    CopyInto("tmskrmn.ttf", BuildDataDir, dataDir);
    EXPECT_FALSE(CheckDisplayFonts(*app));

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, MissingFontText("Velka"));
    EXPECT_TRUE(app->window.gRomanFontOk);
    EXPECT_FALSE(app->window.gVelkaFontOk);
    EXPECT_TRUE(FileExists(fontsDir + "/tmskrmn.ttf"));
    EXPECT_TRUE(app->ProgramEnded());
}

TEST_F(FontsTest, FontsFolderThatCannotBeMadeStillGivesTheFacesFromTheDataFolder) {
    PutFontFiles(dataDir);
    QFile blocker(QtPath(fontsDir));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_TRUE(CheckDisplayFonts(*app));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(FaceAvailable("Times Kovra Roman") && FaceAvailable("Velka"));
}

// The fonts beside the program stand in, so the user hears of the data file.
TEST_F(FontsTest, FontFilesMissingInTheDataFolderComeFromBesideTheProgram) {
    PutFontFiles(programDir);
    EXPECT_TRUE(CheckDisplayFonts(*app));
    EXPECT_TRUE(dialogs.asked.empty());
}

// A font file linked to the user's private key: nothing is copied.
TEST_F(FontsTest, LinkedFileThatIsNoFontIsNeitherCopiedNorAdded) {
    CopyInto("velka.ttf", BuildDataDir, dataDir);
    const std::string key = top + "/id_rsa";
    WriteBytes(key, "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
    ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(key.c_str(), (dataDir + "/tmskrmn.ttf").c_str()), 0);
    EXPECT_FALSE(CheckDisplayFonts(*app));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, MissingFontText("Times Kovra Roman"));
    EXPECT_EQ(Names(fontsDir), (std::vector<std::string>{"velka.ttf"}));
}

TEST_F(FontsTest, ACorruptFontFileIsReportedLikeAMissingOne) {
    PutFontFiles(dataDir);
    QFile broken(QtPath(dataDir + "/tmskrmn.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a font");
    broken.close();
    EXPECT_FALSE(CheckDisplayFonts(*app));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, MissingFontText("Times Kovra Roman"));
    // Installed yet still unknown: only the confirmation can mark it unusable.
    EXPECT_FALSE(app->window.gRomanFontOk);
    EXPECT_TRUE(app->window.gVelkaFontOk);
}

// Run as root with a user's home, a fonts folder reached through a link of
// the user's is not used: no folder is made and no font copied where the
// link leads, whether the fonts folder is there or not, and the faces come
// from the data folder all the same.
TEST_F(FontsTest, RootCopiesNoFontThroughAnotherUsersLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user's";
    PutFontFiles(dataDir);
    for (const bool fontsFolderThere : {false, true}) {
        QFontDatabase::removeAllApplicationFonts();
        const std::string share = top + "/share-" + std::to_string(fontsFolderThere), linked = share + "-link";
        ASSERT_EQ(::mkdir(share.c_str(), 0700), 0);
        ASSERT_TRUE(!fontsFolderThere || ::mkdir((share + "/fonts").c_str(), 0700) == 0);
        ASSERT_EQ(::symlink(share.c_str(), linked.c_str()) | ::lchown(linked.c_str(), 65534, 65534), 0);
        app->shell.paths.fontsDir = linked + "/fonts";
        EXPECT_TRUE(CheckDisplayFonts(*app)) << fontsFolderThere;
        EXPECT_TRUE(dialogs.asked.empty()) << fontsFolderThere;
        EXPECT_EQ(Names(share), fontsFolderThere ? std::vector<std::string>{"fonts"} : std::vector<std::string>{});
        if (fontsFolderThere) {
            EXPECT_EQ(Names(share + "/fonts"), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace vyk::test
