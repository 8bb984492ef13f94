#include "jni/JniAudioBackend.h"

#include "engine/resources/FileUtils.h"
#include "jni/JniStaticCall.h"

namespace {

// One call into GameAudio: `invoke` makes it and gives its result, `fallback` stands in when the
// method cannot be called or threw.
template <class Result, class Invoke>
Result callAudio(const char* name, const char* signature, Result fallback, Invoke invoke)
{
    JniStaticCall call(kGameAudioClass, name, signature);
    if (!call.ok()) return fallback;
    Result result = invoke(call);
    return call.threw() ? fallback : result;
}

template <class Invoke>
void callAudioVoid(const char* name, const char* signature, Invoke invoke)
{
    callAudio(name, signature, 0, [&](JniStaticCall& call) {
        invoke(call);
        return 0;
    });
}

void callNoArgument(const char* name)
{
    callAudioVoid(name, "()V", [](JniStaticCall& call) { call.env()->CallStaticVoidMethod(call.classID(), call.methodID()); });
}

// The Java side opens files by path; the game names them relative to its resource root.
std::string pathOf(const std::string& file) { return engine::FileUtils::getInstance()->fullPathForFilename(file); }

void callWithPath(const char* name, const std::string& file)
{
    callAudioVoid(name, "(Ljava/lang/String;)V", [path = pathOf(file)](JniStaticCall& call) {
        if (jstring jpath = call.string(path.c_str()))
            call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), jpath);
    });
}

void callWithVolume(const char* name, float volume)
{
    callAudioVoid(name, "(F)V", [volume](JniStaticCall& call) {
        // A variadic JNI call takes a float promoted to double, as C promotes it.
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), double(volume));
    });
}

} // namespace

JniAudioBackend::~JniAudioBackend()
{
    stopAllEffects();
    stopMusic();
}

void JniAudioBackend::preloadMusic(const std::string& file) { callWithPath("preloadMusic", file); }

void JniAudioBackend::playMusic(const std::string& file, bool loop)
{
    callAudioVoid("playMusic", "(Ljava/lang/String;Z)V", [path = pathOf(file), loop](JniStaticCall& call) {
        if (jstring jpath = call.string(path.c_str()))
            call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), jpath, jboolean(loop ? JNI_TRUE : JNI_FALSE));
    });
}

void JniAudioBackend::stopMusic() { callNoArgument("stopMusic"); }
void JniAudioBackend::pauseMusic() { callNoArgument("pauseMusic"); }
void JniAudioBackend::resumeMusic() { callNoArgument("resumeMusic"); }

bool JniAudioBackend::isMusicPlaying() const
{
    return callAudio("isMusicPlaying", "()Z", false, [](JniStaticCall& call) {
        return call.env()->CallStaticBooleanMethod(call.classID(), call.methodID()) == JNI_TRUE;
    });
}

void JniAudioBackend::setMusicVolume(float volume) { callWithVolume("setMusicVolume", volume); }

void JniAudioBackend::preloadEffect(const std::string& file) { callWithPath("preloadEffect", file); }

int JniAudioBackend::playEffect(const std::string& file)
{
    const std::string path = pathOf(file);
    const int id = callAudio("playEffect", "(Ljava/lang/String;)I", 0, [&](JniStaticCall& call) {
        jstring jpath = call.string(path.c_str());
        return jpath ? int(call.env()->CallStaticIntMethod(call.classID(), call.methodID(), jpath)) : 0;
    });
    // The engine promises ids above zero; whatever else the Java side answers means "not playing".
    return id > 0 ? id : 0;
}

void JniAudioBackend::stopEffect(int id)
{
    callAudioVoid("stopEffect", "(I)V", [id](JniStaticCall& call) {
        call.env()->CallStaticVoidMethod(call.classID(), call.methodID(), jint(id));
    });
}

void JniAudioBackend::stopAllEffects() { callNoArgument("stopAllEffects"); }

void JniAudioBackend::setEffectsVolume(float volume) { callWithVolume("setEffectsVolume", volume); }
