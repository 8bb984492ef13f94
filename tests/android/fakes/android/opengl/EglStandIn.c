/* The EGL work of the fake GLSurfaceView's GL thread: an OpenGL ES context of the asked version on
 * Mesa's surfaceless platform, drawing into a pbuffer of the view's size, made current on the
 * calling thread; and the pixels of what was drawn. One display per process, never terminated. */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static EGLDisplay display = EGL_NO_DISPLAY;
static EGLConfig config;

/* Allocated by create and passed to Java as a jlong; destroy frees it. */
struct Target {
    EGLContext context;
    EGLSurface surface;
};

/* Leaves a Java exception pending, which is thrown once the native method returns, and gives 0 so
   that callers can return it directly as their own failure value. If the class is not found,
   FindClass has left its own exception pending. */
static jlong fail(JNIEnv* env, const char* what)
{
    char text[128];
    snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what, (unsigned)eglGetError());
    jclass error = (*env)->FindClass(env, "java/lang/IllegalStateException");
    if (error) (*env)->ThrowNew(env, error, text);
    return 0;
}

static int ensureDisplay(JNIEnv* env)
{
    if (display != EGL_NO_DISPLAY) return 1;
    /* An extension function, so it is looked up at run time instead of being linked. */
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay) return (int)fail(env, "eglGetPlatformDisplayEXT");
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return (int)fail(env, "eglInitialize");
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(d, attributes, &config, 1, &count) || count < 1) return (int)fail(env, "eglChooseConfig");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return (int)fail(env, "eglBindAPI");
    /* Stored only after every step has succeeded: after a failure it is still EGL_NO_DISPLAY, and
       the next create tries again. */
    display = d;
    return 1;
}

/* Returns the handle that the other calls take, or 0 with an exception pending. Each failure path
   releases what was made before it. */
JNIEXPORT jlong JNICALL Java_android_opengl_EglStandIn_create(JNIEnv* env, jclass caller, jint version, jint width,
                                                               jint height)
{
    (void)caller;
    if (!ensureDisplay(env)) return 0;
    struct Target* t = calloc(1, sizeof *t);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE};
    t->context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (t->context == EGL_NO_CONTEXT) {
        free(t);
        return fail(env, "eglCreateContext");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    t->surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (t->surface == EGL_NO_SURFACE || !eglMakeCurrent(display, t->surface, t->surface, t->context)) {
        if (t->surface != EGL_NO_SURFACE) eglDestroySurface(display, t->surface);
        eglDestroyContext(display, t->context);
        free(t);
        return fail(env, "eglMakeCurrent");
    }
    return (jlong)(intptr_t)t;
}

JNIEXPORT void JNICALL Java_android_opengl_EglStandIn_destroy(JNIEnv* env, jclass caller, jlong handle)
{
    (void)env;
    (void)caller;
    struct Target* t = (struct Target*)(intptr_t)handle;
    /* A failed create gave 0, so there is nothing to release. */
    if (!t) return;
    /* EGL puts off destroying a surface or context while it is current, so both are released
       first. This acts on the calling thread only, so destroy belongs on the thread that called
       create. */
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, t->surface);
    eglDestroyContext(display, t->context);
    free(t);
}

JNIEXPORT void JNICALL Java_android_opengl_EglStandIn_swap(JNIEnv* env, jclass caller, jlong handle)
{
    (void)env;
    (void)caller;
    struct Target* t = (struct Target*)(intptr_t)handle;
    /* Swapping has no effect on a pbuffer, so the picture stays there for read. */
    if (t) eglSwapBuffers(display, t->surface);
}

/* The current drawing as RGBA rows from the top. */
JNIEXPORT jbyteArray JNICALL Java_android_opengl_EglStandIn_read(JNIEnv* env, jclass caller, jint width, jint height)
{
    (void)caller;
    /* Four bytes a pixel: 2 x 3 pixels give rows of 8 bytes and 24 in all. */
    size_t row = (size_t)width * 4, size = row * (size_t)height;
    unsigned char* bottomUp = malloc(size);
    if (!bottomUp) return NULL;
    /* Rows must be packed without padding to fit the buffer. With an alignment of 8 left by the
       drawing code, a 3 pixel row of 12 bytes would take 16 and overrun it. */
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    /* Reads from whatever context is current on the calling thread, as no handle is passed. */
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
    jbyteArray pixels = (*env)->NewByteArray(env, (jsize)size);
    /* GL's first row is the bottom one, so rows are copied in reverse: with 3 rows of 8 bytes, row
       0 of the result comes from offset 16. If the array could not be made, null is returned with
       Java's exception pending. */
    if (pixels)
        for (jint y = 0; y < height; ++y)
            (*env)->SetByteArrayRegion(env, pixels, (jsize)(row * (size_t)y), (jsize)row,
                                       (const jbyte*)bottomUp + row * (size_t)(height - 1 - y));
    free(bottomUp);
    return pixels;
}
