// The installed program and its Debian package: `cmake --install` into a scratch prefix, `cpack -G
// DEB` into a scratch folder, each checked for its files and then started from where it landed, with
// the offscreen video driver and no asset folder named, so it has to find its own.
#include "desktop/ChildProcess.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktoptest::ProcessResult;
using desktoptest::shellWord;
using desktoptest::runCommand;

bool haveCommand(const std::string& name) { return runCommand("command -v " + name).code == 0; }

std::string readText(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the generated asset set, relative to its root (the build's stamp file aside).
std::set<std::string> assetFiles()
{
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(MARBLE_ASSET_DIR))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), MARBLE_ASSET_DIR).string());
    out.erase(".generated");
    return out;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/desktop_install_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        if (!fs::exists(std::string(MARBLE_ASSET_DIR) + "/icon.png")) GTEST_SKIP() << "no generated assets in " MARBLE_ASSET_DIR;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the installed program found through PATH (as a desktop entry's Exec= does) for 30 frames
    // and checks it found the asset set beside itself and drew the real first screen.
    void expectRunsFrom(const fs::path& prefix)
    {
        const std::string shot = dir_ + "/shot.png";
        ProcessResult r = runCommand("cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u MARBLE_ASSETS SDL_VIDEODRIVER=offscreen "
                                     "SDL_AUDIODRIVER=dummy MARBLE_DEBUG_LOG=1 PATH=" + shellWord((prefix / "bin").string()) +
                                     ":/usr/bin:/bin marble-chain --screenshot " + shellWord(shot) +
                                     " --frames 30 --mute --data-dir " + shellWord(dir_ + "/data"));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("desktop: assets from " + (prefix / "share/marble-chain/assets").string()), std::string::npos)
            << r.output;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << shot;
        std::set<uint32_t> colours;
        for (int i = 0; i < w * h; i += 7) colours.insert(uint32_t(px[i * 4]) << 16 | uint32_t(px[i * 4 + 1]) << 8 | px[i * 4 + 2]);
        stbi_image_free(px);
        EXPECT_EQ(w, 1280);
        EXPECT_GT(colours.size(), 200u);  // the menu's landscape, not a black frame
    }

    // The desktop entry starts the program by name and shows its icon, a PNG at each of the sizes
    // desktops look for; the AppStream entry names the desktop entry, the man page and the
    // changelog are there, compressed, and the copyright file says whose the game is.
    void expectDesktopEntry(const fs::path& share)
    {
        const std::string entry = readText(share / "applications/marble-chain.desktop");
        for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nExec=marble-chain\n", "\nIcon=marble-chain\n",
                                 "\nCategories=Game;"})
            EXPECT_NE(entry.find(line), std::string::npos) << line;
        if (haveCommand("desktop-file-validate")) {
            ProcessResult v = runCommand("desktop-file-validate " + shellWord((share / "applications/marble-chain.desktop").string()));
            EXPECT_EQ(v.code, 0) << v.output;
        }
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const std::string icon = "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/marble-chain.png";
            int w = 0, h = 0, n = 0;
            ASSERT_TRUE(stbi_info((share / icon).c_str(), &w, &h, &n)) << icon;
            EXPECT_EQ(w, size) << icon;
            EXPECT_EQ(h, size) << icon;
        }
        const fs::path metainfo = share / "metainfo/com.dorvika.marblechain.metainfo.xml";
        EXPECT_NE(readText(metainfo).find("<launchable type=\"desktop-id\">marble-chain.desktop</launchable>"), std::string::npos);
        EXPECT_NE(readText(metainfo).find("8 bonus levels"), std::string::npos);
        if (haveCommand("appstreamcli")) {
            ProcessResult v = runCommand("appstreamcli validate --no-net " + shellWord(metainfo.string()));
            EXPECT_EQ(v.code, 0) << v.output;
        }
        EXPECT_NE(readText(share / "doc/marble-chain/copyright").find("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
                  std::string::npos);
        ProcessResult changelog = runCommand("gzip -dc " + shellWord((share / "doc/marble-chain/changelog.gz").string()));
        EXPECT_EQ(changelog.output.rfind("marble-chain (" MARBLE_VERSION ") ", 0), 0u) << changelog.output;
        ProcessResult man = runCommand("gzip -dc " + shellWord((share / "man/man6/marble-chain.6.gz").string()));
        EXPECT_EQ(man.output.rfind(".TH MARBLE-CHAIN 6 ", 0), 0u) << man.output.substr(0, 200);
        for (const char* option : {"\\-\\-replay", "\\-\\-autoplay", "\\-\\-data\\-dir"})
            EXPECT_NE(man.output.find(option), std::string::npos) << option;
    }

    std::string dir_;
};

TEST_F(Installed, CmakeInstallPutsEverythingUnderThePrefixAndTheProgramFindsItAfterAMove)
{
    const std::string prefix = dir_ + "/prefix";
    ProcessResult r = runCommand(std::string(shellWord(MARBLE_CMAKE)) + " --install " + shellWord(MARBLE_BINARY_DIR) + " --prefix " + shellWord(prefix));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/marble-chain"));
    for (const std::string& f : assetFiles()) EXPECT_TRUE(fs::is_regular_file(prefix + "/share/marble-chain/assets/" + f)) << f;
    EXPECT_FALSE(fs::exists(prefix + "/share/marble-chain/assets/.generated"));
    expectDesktopEntry(prefix + "/share");
    // Nothing depends on the prefix it was installed to.
    fs::rename(prefix, dir_ + "/moved");
    expectRunsFrom(dir_ + "/moved");
}

TEST_F(Installed, DebianPackageHoldsTheGameNamesItsLibrariesAndRunsUnpacked)
{
    if (std::string(MARBLE_CPACK).empty() || !haveCommand(shellWord(MARBLE_CPACK)) || !haveCommand("dpkg-deb"))
        GTEST_SKIP() << "cpack or dpkg-deb is missing: the Debian package is not built or checked here";
    const std::string out = dir_ + "/out";
    ProcessResult made = runCommand("cd " + shellWord(MARBLE_BINARY_DIR) + " && " + shellWord(MARBLE_CPACK) + " -G DEB --config " +
                                    shellWord(std::string(MARBLE_BINARY_DIR) + "/CPackConfig.cmake") + " -B " + shellWord(out));
    ASSERT_EQ(made.code, 0) << made.output;
    std::string deb;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_FALSE(deb.empty()) << made.output;

    // Control fields.
    auto field = [&](const std::string& name) {
        ProcessResult f = runCommand("dpkg-deb -f " + shellWord(deb) + " " + name);
        EXPECT_EQ(f.code, 0) << f.output;
        return f.output;
    };
    EXPECT_EQ(field("Package"), "marble-chain\n");
    EXPECT_NE(field("Description").find("8 bonus"), std::string::npos) << field("Description");
    EXPECT_EQ(field("Architecture").empty(), false);
    const std::string depends = field("Depends");
    // Package names in Depends, versions and alternatives aside.
    std::set<std::string> named;
    {
        std::string word;
        bool inVersion = false;
        for (char c : depends + ",") {
            if (c == '(') inVersion = true;
            else if (c == ')') inVersion = false;
            else if (!inVersion && (c == ',' || c == '|' || c == ' ' || c == '\n')) {
                if (!word.empty()) named.insert(word);
                word.clear();
            } else if (!inVersion) word += c;
        }
    }
    for (const char* pkg : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libpugixml1v5", "libc6", "libstdc++6"})
        EXPECT_TRUE(named.count(pkg)) << pkg << " missing from Depends: " << depends;

    // Files: the program, the desktop entry, the icon and the whole asset set, all under /usr.
    ProcessResult list = runCommand("dpkg-deb -c " + shellWord(deb));
    ASSERT_EQ(list.code, 0) << list.output;
    std::set<std::string> files;
    {
        std::istringstream lines(list.output);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t at = line.find(" ./");
            if (at == std::string::npos || line[0] == 'd') continue;
            files.insert(line.substr(at + 2));
        }
    }
    for (const char* f : {"/usr/bin/marble-chain", "/usr/share/applications/marble-chain.desktop",
                          "/usr/share/icons/hicolor/256x256/apps/marble-chain.png"})
        EXPECT_TRUE(files.count(f)) << f;
    for (const std::string& f : assetFiles()) EXPECT_TRUE(files.count("/usr/share/marble-chain/assets/" + f)) << f;
    for (const std::string& f : files)
        EXPECT_TRUE(f.rfind("/usr/bin/", 0) == 0 || f.rfind("/usr/share/", 0) == 0) << f << " lies outside /usr/bin and /usr/share";

    // Unpacked into a scratch root (what dpkg -i would put in place, without touching this system).
    const std::string root = dir_ + "/root";
    ProcessResult x = runCommand("dpkg -x " + shellWord(deb) + " " + shellWord(root));
    ASSERT_EQ(x.code, 0) << x.output;
    // Every library the program asks for comes from a package that Depends names.
    if (haveCommand("readelf") && haveCommand("dpkg")) {
        ProcessResult needed = runCommand("readelf -d " + shellWord(root + "/usr/bin/marble-chain"));
        ASSERT_EQ(needed.code, 0) << needed.output;
        std::istringstream lines(needed.output);
        std::string line;
        int libraries = 0;
        while (std::getline(lines, line)) {
            const size_t open = line.find("Shared library: ["), close = line.rfind(']');
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string soname = line.substr(open + 17, close - open - 17);
            ++libraries;
            ProcessResult owner = runCommand("dpkg -S " + shellWord("*/" + soname));
            ASSERT_EQ(owner.code, 0) << soname << ": " << owner.output;
            // One line per file of that name ("libc6:amd64: /lib/x86_64-linux-gnu/libm.so.6", and
            // the 32-bit copy's); the package of one of them must be named.
            bool covered = false;
            std::istringstream owners(owner.output);
            std::string entry;
            while (std::getline(owners, entry)) covered |= named.count(entry.substr(0, entry.find_first_of(":,"))) > 0;
            EXPECT_TRUE(covered) << soname << " comes from " << owner.output << "which Depends does not name: " << depends;
        }
        EXPECT_GE(libraries, 4);
    }
    expectDesktopEntry(root + "/usr/share");
    expectRunsFrom(root + "/usr");
}

} // namespace
