// Every native method the app's Java sources (android/) declare is exported by the game library under
// its JNI name, so a renamed method or class shows up here rather than as an UnsatisfiedLinkError on a
// phone.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NativeMethod {
    std::string className;
    std::string method;
};

// JNI's short name: Java_<package with _ for .>_<class>_<method>, '_' itself written as "_1".
std::string jniName(const std::string& package, const NativeMethod& m)
{
    auto mangle = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '_') out += "_1";
            else if (c == '.') out += '_';
            else out += c;
        }
        return out;
    };
    return "Java_" + mangle(package) + "_" + mangle(m.className) + "_" + mangle(m.method);
}

// The text without its comments (they speak of "the native library" too); string literals are kept
// as they are, so "//" inside one is no comment.
std::string withoutComments(const std::string& in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '"') {
            const std::size_t close = in.find('"', i + 1);
            const std::size_t stop = close == std::string::npos ? in.size() : close + 1;
            out.append(in, i, stop - i);
            i = stop - 1;
        } else if (in.compare(i, 2, "//") == 0) {
            i = in.find('\n', i);
            if (i == std::string::npos) break;
            out += '\n';
        } else if (in.compare(i, 2, "/*") == 0) {
            i = in.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            out += ' ';
        } else {
            out += in[i];
        }
    }
    return out;
}

// The method names of the "native <type> <name>(" declarations in Java source text.
std::vector<std::string> nativeNames(const std::string& source)
{
    std::vector<std::string> names;
    std::istringstream words(source);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i] != "native") continue;
        const std::string& declared = tokens[i + 2];
        const std::size_t paren = declared.find('(');
        if (paren != std::string::npos && paren > 0) names.push_back(declared.substr(0, paren));
    }
    return names;
}

std::vector<NativeMethod> declaredNatives(const std::filesystem::path& folder)
{
    std::vector<NativeMethod> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".java") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& name : nativeNames(withoutComments(text.str())))
            found.push_back({entry.path().stem().string(), name});
    }
    return found;
}

TEST(NativeMethods, EveryNativeTheAppDeclaresIsExported)
{
    const std::filesystem::path sources = std::filesystem::path(MARBLE_SOURCE_DIR) / "android/app/src/main/java/com/dorvika/pellovastrin";
    ASSERT_TRUE(std::filesystem::is_directory(sources)) << sources;
    const std::vector<NativeMethod> natives = declaredNatives(sources);
    // The activity's identifiers and paths, the renderer's surface, frame, lifecycle, touch and key calls.
    EXPECT_GE(natives.size(), 12u);
    void* library = dlopen(MARBLE_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the game library is not loaded";
    for (const NativeMethod& m : natives) {
        const std::string symbol = jniName("com.dorvika.pellovastrin", m);
        EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << m.className << "." << m.method << ": " << symbol << " is not exported";
    }
    dlclose(library);
}

} // namespace
