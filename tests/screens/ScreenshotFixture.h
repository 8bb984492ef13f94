#pragma once
// Fixture of the screenshot tests: the SDL renderer drawing into a 1280 x 720 offscreen target with
// the generated assets (the build's, or the folder MARBLE_ASSETS names), a settings file of its own
// and the game's sound off. Pictures are written to <build>/screens/ to be looked at. Skipped without
// assets or a renderer.
#include "Classes/level/LevelManager.h"
#include "Classes/base/Random.h"
#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/backends/SdlRenderer.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class ScreenshotFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* env = std::getenv("MARBLE_ASSETS");
        assets_ = env && env[0] ? env : MARBLE_ASSET_DIR;
        if (!std::filesystem::exists(assets_ + "/jklgameplay.plist")) GTEST_SKIP() << "no generated assets in " << assets_;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        window_ = SDL_CreateWindow("screens", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        for (const char* driver : {"opengl", "opengles2", "software"}) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
            if (window_ && (sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE))) break;
        }
        if (!sdl_) GTEST_SKIP() << "no renderer: " << SDL_GetError();
        target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1280, 720);
        SDL_SetRenderTarget(sdl_, target_);
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_);

        engine::setLogQuiet(true);
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(assets_);
        outDir_ = std::string(MARBLE_BINARY_DIR) + "/screens";
        std::filesystem::create_directories(outDir_);
        // A settings folder per test process: the player's levels live beside the settings file,
        // and a level one test adds must not show on another test's theme selection.
        profileDir_ = outDir_ + "/profile-" + std::to_string(getpid());
        std::filesystem::remove_all(profileDir_);
        std::filesystem::create_directories(profileDir_);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(profileDir_ + "/UserDefault.xml");
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(renderer_.get());
        seedRandom(std::uint32_t(11));
        sharedKivUserDefaultManager()->soundEffectOn = false;
        sharedKivUserDefaultManager()->musicOn = false;
    }

    void TearDown() override
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        LevelManager::purgeLevelManager();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        if (!profileDir_.empty()) std::filesystem::remove_all(profileDir_);
        engine::UserDefault::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        renderer_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (window_ || sdl_) SDL_Quit();
        if (!previousRoot_.empty()) engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        engine::setLogQuiet(false);
    }

    static void step(int frames = 1)
    {
        // The time step is fixed, so 30 frames are half a second of game time however slowly the
        // machine draws.
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->step(1.0f / 60);
    }

    // Writes the frame just drawn and returns its mean brightness (0..255).
    double shot(const std::string& name)
    {
        const std::string path = outDir_ + "/" + name;
        EXPECT_TRUE(engine::writeRenderPng(sdl_, path)) << path;
        engine::PixelImage img = engine::readRenderPixels(sdl_);
        double sum = 0;
        // Adds red, green and blue and leaves alpha out.
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
        // Three channels times the pixel count: a single pixel of 30, 60, 90 gives 180 / 3 = 60.
        // An empty picture gives 0 instead of dividing by zero.
        return img.rgba.empty() ? 0 : sum / (3.0 * double(img.rgba.size() / 4));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::string assets_, outDir_, profileDir_, previousRoot_;
};
