// The player's settings kept between runs: where the file goes by the XDG
// convention, what it reads and writes, that nothing is written before the
// player presses M, and the window writing it when they do.

#include "support/Events.h"
#include "support/TestSupport.h"

#include "app/Game.h"
#include "app/GameWindow.h"
#include "app/Settings.h"
#include "screen/KeyState.h"
#include "screen/MatchScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
	namespace fs = std::filesystem;

	// Put in place of the keyboard reader by the window test, so that a key really held down on
	// the machine cannot change its outcome.
	bool noKeyHeld(sf::Keyboard::Key)
	{
		return false;
	}
}

TEST(SettingsTest, TheFileLiesInTheUsersConfigurationFolder)
{
	const struct {
		const char *configHome;
		const char *home;
		const char *path;
	} cases[] = {
		{"/conf", "/home/me", "/conf/velmor/settings"},
		{nullptr, "/home/me", "/home/me/.config/velmor/settings"},
		// Relative or empty, XDG_CONFIG_HOME is not used.
		{"conf", "/home/me", "/home/me/.config/velmor/settings"},
		{"", "/home/me", "/home/me/.config/velmor/settings"},
		{"/conf", nullptr, "/conf/velmor/settings"},
		{nullptr, nullptr, ""},
		{nullptr, "home/me", ""},
		{"", "", ""},
	};
	// The message swaps a null pointer for (unset), since streaming a null char pointer is
	// undefined.
	for(const auto &c : cases)
		EXPECT_EQ(Settings::pathFor(c.configHome, c.home), c.path)
			<< (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(SettingsTest, ReadsAndWritesTheOverviewAndNothingBeforeItIsAsked)
{
	test::TempDir dir;
	const std::string path = dir / "config/velmor/settings";
	Settings settings(path);
	settings.load();
	EXPECT_FALSE(settings.overviewShown());
	EXPECT_FALSE(fs::exists(dir / "config"));

	// The first write also has to make the missing folders config and velmor.
	settings.rememberOverview(true);
	EXPECT_EQ(test::readFile(path), "overview on\n");
	// Masking with perms::all leaves only the permission bits, which must be exactly 0700: nothing
	// for group or others.
	EXPECT_EQ(fs::status(dir / "config/velmor").permissions() & fs::perms::all, fs::perms::owner_all);
	Settings again(path);
	again.load();
	EXPECT_TRUE(again.overviewShown());
	again.rememberOverview(false);
	EXPECT_EQ(test::readFile(path), "overview off\n");

	// The last valid overview line wins, so on followed by off reads as false. Other lines are
	// skipped, case and word count must match exactly, and the final newline may be missing.
	const struct {
		const char *text;
		bool shown;
	} files[] = {
		{"overview on\n", true},
		{"zoom 3\noverview on\ncolour blue\n", true},
		{"overview on\noverview off\n", false},
		{"overview on", true},
		{"overview maybe\n", false},
		{"overview on now\n", false},
		{"Overview on\n", false},
		{"", false},
	};
	for(const auto &f : files)
	{
		test::writeFile(path, f.text);
		// A new object for each text, so no state carries over from the case before.
		Settings read(path);
		read.load();
		EXPECT_EQ(read.overviewShown(), f.shown) << f.text;
	}

	// No path, no file, and no trouble.
	Settings none("");
	none.load();
	none.rememberOverview(true);
	// The choice still holds in memory.
	EXPECT_TRUE(none.overviewShown());
}

TEST(SettingsTest, AFileThatCannotBeWrittenLeavesOneWarning)
{
	test::TempDir dir;
	test::LogCapture log;
	test::writeFile(dir / "blocked", "a file where the folder would be\n");
	Settings settings(dir / "blocked/velmor/settings");
	settings.rememberOverview(true);
	settings.rememberOverview(false);
	// Both calls fail, yet the whole log must equal this one line, so the second failure has to
	// stay silent.
	EXPECT_EQ(log.entries(), "WARNING: Cannot write the settings " + dir / "blocked/velmor/settings");
	EXPECT_FALSE(settings.overviewShown());
}

// The window writes the settings when M is pressed, and only then.
TEST(SettingsWindowTest, MWritesTheOverviewsStateAndNoOtherKeyWritesAnything)
{
	// Skips before keyIsPressed, a global, is replaced.
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "the window needs an X display";
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	test::InDirectory here(dir.path());
	test::LogCapture log;
	const KeyStateReader savedKeys = keyIsPressed;
	keyIsPressed = &noKeyHeld;
	{
		// The block destroys the window while noKeyHeld is still in place.
		GameWindow window;
		ASSERT_TRUE(window.init(7));
		Settings settings(dir / "config/velmor/settings");
		window.settings = &settings;
		for(sf::Keyboard::Key key : {sf::Keyboard::Slash, sf::Keyboard::Space, sf::Keyboard::G, sf::Keyboard::Num1})
			window.handleEvent(test::keyPress(key));
		// Any write would have created this folder, so its absence clears all four keys at once.
		EXPECT_FALSE(fs::exists(dir / "config"));
		window.handleEvent(test::keyPress(sf::Keyboard::M));
		EXPECT_TRUE(window.game->screen()->overview().shown());
		EXPECT_EQ(test::readFile(dir / "config/velmor/settings"), "overview on\n");
		window.handleEvent(test::keyPress(sf::Keyboard::M));
		// The new state replaces the old line instead of being appended to it.
		EXPECT_EQ(test::readFile(dir / "config/velmor/settings"), "overview off\n");
	}
	keyIsPressed = savedKeys;
}
