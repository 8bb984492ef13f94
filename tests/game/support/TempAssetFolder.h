#pragma once
// Test helper: made-up pictures and sheets in the temporary resource root.
#include "engine/render/Renderer.h"
#include "support/TempResourceRoot.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempAssetFolder : public TempResourceRoot {
protected:
    // A w x h PNG of one opaque colour.
    void writePNG(const std::string& name, int w, int h)
    {
        std::vector<uint8_t> rgba(std::size_t(w) * h * 4, 255);
        const std::filesystem::path p = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_NE(stbi_write_png(p.string().c_str(), w, h, 4, rgba.data(), w * 4), 0) << name;
    }

    void writeText(const std::string& name, const std::string& text) { write(name, text); }

    // A sheet `plist` with one frame `frame` covering the whole w x h picture `texture`.
    void writeSheet(const std::string& plist, const std::string& texture, const std::string& frame, int w, int h)
    {
        writePNG(texture, w, h);
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        writeText(plist,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                  "<key>frames</key><dict><key>" + frame + "</key><dict>"
                  "<key>frame</key><string>{{0,0}," + size + "}</string>"
                  "<key>offset</key><string>{0,0}</string>"
                  "<key>rotated</key><false/>"
                  "<key>sourceSize</key><string>" + size + "</string>"
                  "</dict></dict>\n"
                  "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>" + texture + "</string></dict>\n"
                  "</dict></plist>\n");
    }

    // Every quad a node tree draws, corners in design units.
    static std::vector<engine::QuadCommand> quadsOf(engine::Node* root)
    {
        engine::RecordingRenderer r;
        r.beginFrame();
        root->visit(r, engine::AffineTransform::identity());
        return r.quads;
    }
};
