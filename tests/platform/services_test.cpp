// Files, paths, resources, device identifier and the scripted socket.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/disk_files.h"
#include "platform/twin/twin_platform.h"

namespace platform {
namespace {

TEST(Paths, OnlyPathsInsideTheRootAreAccepted) {
  // The path is resolved before it is compared: /data/sub/../lexorn_ru.dat gives lexorn_ru.dat,
  // while /data/../etc/passwd ends up outside and gives nothing. The root itself names no file,
  // and /database/x shows that sharing the first characters with /data is not enough.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"/data/lexorn.dat", "lexorn.dat"},
      {"/data/sub/../lexorn_ru.dat", "lexorn_ru.dat"},
      {"/data/a/b.dat", "a/b.dat"},
      {"/data/../etc/passwd", std::nullopt},
      {"/data", std::nullopt},
      {"/database/x", std::nullopt},
      {"relative.dat", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, want] : cases) EXPECT_EQ(pathInside("/data", path), want) << path;
}

TEST(Paths, ResourceNamesCannotLeaveTheResources) {
  for (const char* ok : {"WordLists/ua", "flags/ua_flag", "sounds/tap.wav"}) EXPECT_TRUE(isSafeResourceName(ok)) << ok;
  // A bad name has a leading or trailing slash, an empty, "." or ".." segment, a space or a
  // backslash; a dot within a segment, as in tap.wav, is fine.
  for (const char* bad : {"", "/etc/passwd", "../x", "a//b", "a/./b", "a/", "a b", "a\\b"})
    EXPECT_FALSE(isSafeResourceName(bad)) << bad;
}

TEST(DiskFiles, WritesWholeFilesAndRefusesPathsOutside) {
  // The process id keeps test runs that share the temp directory apart; a directory left over
  // under the same id is cleared first.
  const auto dir = std::filesystem::temp_directory_path() / ("verdano-files-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DiskFiles files(dir.string());
  const std::string save = (dir / "lexorn.dat").string();
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
  EXPECT_FALSE(files.exists(save));
  EXPECT_TRUE(files.writeBytes(save, bytes));
  EXPECT_EQ(files.readBytes(save), bytes);
  EXPECT_FALSE(std::filesystem::exists(save + ".tmp")) << "no temporary left behind";
  // The path starts with the root but resolves to one level above it. The next check looks at the
  // disk itself, because a refused write must not have created the file either.
  EXPECT_FALSE(files.writeBytes((dir / ".." / "escaped.dat").string(), bytes));
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escaped.dat"));
  EXPECT_TRUE(files.remove(save));
  // remove() reports whether it deleted something, so the second call on the same path is false.
  EXPECT_FALSE(files.remove(save));
  EXPECT_FALSE(files.readBytes(save));
  std::filesystem::remove_all(dir);
}

TEST(TwinResources, TextsFromMemoryThenFromTheDirectory) {
  const auto dir = std::filesystem::temp_directory_path() / ("verdano-res-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "WordLists");
  std::filesystem::create_directories(dir / "flags");
  { std::ofstream(dir / "WordLists" / "en.txt") << "cat\ndog\n"; }
  { std::ofstream(dir / "flags" / "ua_flag.png") << "png"; }
  // Names carry no extension: loadText("WordLists/en") reads en.txt and
  // hasPicture("flags/ua_flag") finds ua_flag.png.
  twin::TwinResources res(dir.string());
  res.addText("WordLists/ua", "кіт\n");
  EXPECT_EQ(res.loadText("WordLists/ua"), "кіт\n");
  EXPECT_EQ(res.loadText("WordLists/en"), "cat\ndog\n");
  EXPECT_FALSE(res.loadText("WordLists/xx"));
  // This name leaves the directory and comes back to the existing en.txt, so it is refused for its
  // ".." and not because the file is absent.
  EXPECT_FALSE(res.loadText("../" + dir.filename().string() + "/WordLists/en"));
  EXPECT_TRUE(res.hasPicture("flags/ua_flag"));
  EXPECT_FALSE(res.hasPicture("flags/xx_flag"));
  std::filesystem::remove_all(dir);
}

TEST(Device, TheIdentifierIsMadeOnceAndKept) {
  twin::MemoryPreferences prefs;
  twin::TwinDevice device(prefs);
  const std::string id = device.uniqueIdentifier();
  // A UUID text has 32 hex digits and 4 dashes. Index 14 follows 8 digits, a dash, 4 digits and a
  // dash: it is the version digit, 4 for a random UUID.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  EXPECT_EQ(device.uniqueIdentifier(), id);
  EXPECT_EQ(prefs.saves(), 1) << "saved at once";
  // The identifier lives in the preferences, not in the device object, so a second device on the
  // same store reads the same one.
  twin::TwinDevice sameStore(prefs);
  EXPECT_EQ(sameStore.uniqueIdentifier(), id);
  twin::MemoryPreferences otherPrefs;
  EXPECT_NE(twin::TwinDevice(otherPrefs).uniqueIdentifier(), id);
}

TEST(Device, PauseAndFocusReachSubscribersUntilTheyLeave) {
  twin::TwinPlatform p;
  std::vector<bool> pauses;
  auto sub = p.device.onPause([&](bool paused) { pauses.push_back(paused); });
  p.device.sendPause(true);
  p.device.sendPause(false);
  // Dropping the subscription removes the listener, so the third pause leaves no entry.
  sub.reset();
  p.device.sendPause(true);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST(ScriptedSocket, RecordsWhatTheClientDidAndDeliversServerEvents) {
  twin::TwinPlatform p;
  SocketOptions options;
  options.url = "wss://127.0.0.1:8080/socket.io/";
  options.autoConnect = false;
  auto client = p.sockets.create(options);
  // The record is still read after client.reset(), so it must outlive the client.
  auto* server = p.sockets.last();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->options.url, options.url);
  std::vector<std::string> heard;
  client->on("connect", [&](const std::string&) { heard.push_back("connect"); });
  client->on("response", [&](const std::string& payload) { heard.push_back(payload); });
  client->on("error", [&](const std::string& payload) { heard.push_back("error " + payload); });
  client->open();
  client->open();
  EXPECT_EQ(server->openRequests, 2);
  server->serverConnect();
  EXPECT_TRUE(client->isOpen());
  client->emitEvent("message", R"({"action":"loadInfo"})");
  server->serverEvent("response", R"({"action":"loadInfo"})");
  // The plain text reaches the listener as a JSON string, with its quotes escaped.
  server->serverError("bad \"thing\"");
  EXPECT_EQ(heard, (std::vector<std::string>{"connect", R"({"action":"loadInfo"})", R"(error "bad \"thing\"")"}));
  ASSERT_EQ(server->emitted.size(), 1u);
  EXPECT_EQ(server->emitted[0].event, "message");
  client->offAll();
  server->serverEvent("response", "{}");
  EXPECT_EQ(heard.size(), 3u);
  client.reset();
  EXPECT_TRUE(server->destroyed);
}

}  // namespace
}  // namespace platform
