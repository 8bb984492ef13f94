/*
 * Builds small plist sheets and PNG textures under the temporary resource root, loads them through
 * the shared SpriteFrameCache and checks the frames, textures and log lines that result. The
 * helpers sheet, meta and frame2 compose the XML, write() puts it on disk, addSpriteFramesWithFile
 * reads it, and lookups by name then show what was kept. The tests cover reading, skipping and
 * refusing sheets, replacing and removing frames, and reference counts. A lookup that misses can
 * log a line itself, so the place of a line count within a test matters.
 */
#include "engine/resources/ResourceFixture.h"
#include "engine/resources/FrameTable.h"

#include <functional>

using engine::AutoreleasePool;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// A frame-sheet document: `frames` is the inner XML of the frames dict, `metadata` of the metadata
// dict (none when empty).
std::string sheet(const std::string& frames, const std::string& metadata)
{
    // The fragments are joined as they are, with no escaping, so callers must pass well-formed XML
    // unless a broken sheet is what they want.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "<key>frames</key>\n<dict>\n" + frames + "</dict>\n";
    if (!metadata.empty()) s += "<key>metadata</key>\n<dict>\n" + metadata + "</dict>\n";
    return s + "</dict>\n</plist>\n";
}

// Gives the entries for the metadata dict of sheet(); callers can append further keys to the
// result, as the realTextureFileName case does.
std::string meta(int format, const std::string& texture)
{
    return "<key>format</key><integer>" + std::to_string(format) + "</integer>\n" +
           (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>\n");
}

// One format-2 frame; empty strings leave the key out.
std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& source)
{
    // rect goes in as text, not as numbers, so tests can write odd spacing, nan or garbage. For a
    // rotated frame its size is that of the upright picture, not of the area taken in the texture.
    std::string s = "<key>" + name + "</key>\n<dict>\n<key>frame</key><string>" + rect + "</string>\n";
    if (!offset.empty()) s += "<key>offset</key><string>" + offset + "</string>\n";
    s += std::string("<key>rotated</key>") + (rotated ? "<true/>" : "<false/>") + "\n";
    if (!source.empty()) s += "<key>sourceSize</key><string>" + source + "</string>\n";
    return s + "</dict>\n";
}

// Gives each test a 64 x 64 tex.png. The frame rectangles in the tests that name it are chosen
// against that size, so changing it would shift which frames count as outside.
class SpriteFrameCacheTest : public restest::ResourceTest {
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        // Each pixel tells where it is, so a frame's region can be checked against the texture.
        write("tex.png", restest::encode(64, 64, 4, [](int x, int y) {
            // Column and row times 4 stay within a byte, as 63 * 4 = 252, so each of the 64 x 64
            // pixels has its own pair of red and green. PNG is lossless, so the values can be
            // compared exactly after loading.
            return engine::Color4B(uint8_t(x * 4), uint8_t(y * 4), 7, 255);
        }));
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfASheet)
{
    // Covers an untrimmed, a trimmed and a rotated frame, one with stray spaces inside the braces,
    // and one without offset or sourceSize, which must fall back to offset (0,0) and to the
    // frame's own size.
    write("sheet.plist", sheet(frame2("plain.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
                               frame2("trimmed.png", "{{16,0},{10,12}}", "{1,-2}", false, "{14,20}") +
                               frame2("rotated.png", "{{32,0},{20,10}}", "{0,0}", true, "{20,10}") +
                               frame2("spaced.png", "{ {0 , 40} , { 8, 8 } }", "{ 0.5 , -0.5 }", false, "{ 8 , 8 }") +
                               frame2("nosource.png", "{{48,48},{16,16}}", "", false, ""),
                               meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("sheet.plist");
    ASSERT_TRUE(lines.empty()) << allLines();
    EXPECT_TRUE(cache()->isSheetLoaded("sheet.plist"));
    EXPECT_EQ(cache()->count(), 5u);
    // region: where the frame lies in the texture (a rotated frame's region is the picture turned).
    const struct { const char* name; Rect region; bool rotated; Vec2 offset; Size original; Size trimmed; } cases[] = {
        {"plain.png", Rect(0, 0, 16, 8), false, Vec2(0, 0), Size(16, 8), Size(16, 8)},
        {"trimmed.png", Rect(16, 0, 10, 12), false, Vec2(1, -2), Size(14, 20), Size(10, 12)},
        {"rotated.png", Rect(32, 0, 10, 20), true, Vec2(0, 0), Size(20, 10), Size(20, 10)},
        {"spaced.png", Rect(0, 40, 8, 8), false, Vec2(0.5f, -0.5f), Size(8, 8), Size(8, 8)},
        {"nosource.png", Rect(48, 48, 16, 16), false, Vec2(0, 0), Size(16, 16), Size(16, 16)},
    };
    for (const auto& c : cases) {
        SpriteFrame* f = cache()->spriteFrameByName(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->rect(), c.region) << c.name;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(f->offset(), c.offset) << c.name;
        EXPECT_EQ(f->originalSize(), c.original) << c.name;
        EXPECT_EQ(f->trimmedSize(), c.trimmed) << c.name;
        ASSERT_NE(f->texture(), nullptr);
        EXPECT_EQ(f->texture()->key(), path("tex.png"));
        // The texture pixel at the region's top-left corner is the one the sheet means.
        const auto& px = f->texture()->pixels();
        // Four bytes per pixel, 64 pixels per row. For spaced.png at (0,40) this gives 40 * 64 * 4
        // = 10240, where green must be 40 * 4 = 160; for trimmed.png at (16,0) it gives 64, where
        // red must be 16 * 4 = 64.
        const std::size_t at = (std::size_t(c.region.origin.y) * 64 + std::size_t(c.region.origin.x)) * 4;
        EXPECT_EQ(px[at], uint8_t(c.region.origin.x * 4)) << c.name;
        EXPECT_EQ(px[at + 1], uint8_t(c.region.origin.y * 4)) << c.name;
    }
    // Compares pointers: frames of one sheet must share a single texture object, not equal copies.
    EXPECT_EQ(cache()->spriteFrameByName("plain.png")->texture(), cache()->spriteFrameByName("rotated.png")->texture());
}

TEST_F(SpriteFrameCacheTest, ReadsEveryFormatAlike)
{
    // The same trimmed frame written in each format: rect (16,0,10,12), offset (1,-2), source 14x20.
    const std::string f0 = "<key>f.png</key><dict><key>x</key><integer>16</integer><key>y</key><real>0</real>"
                           "<key>width</key><string>10</string><key>height</key><integer>12</integer>"
                           "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
                           "<key>originalWidth</key><integer>14</integer>"
                           "<key>originalHeight</key><integer>-20</integer></dict>";
    // sourceColorRect agrees with the offset: a 10 x 12 piece at (3,6) has its centre at (8,12)
    // and the 14 x 20 source has its own at (7,10), so the piece lies 1 to the right and 2 down,
    // which is {1,-2} with y pointing up.
    const std::string f1 = "<key>f.png</key><dict><key>frame</key><string>{{16,0},{10,12}}</string>"
                           "<key>offset</key><string>{1,-2}</string>"
                           "<key>sourceColorRect</key><string>{{3,6},{10,12}}</string>"
                           "<key>sourceSize</key><string>{14,20}</string></dict>";
    const std::string f2 = frame2("f.png", "{{16,0},{10,12}}", "{1,-2}", false, "{14,20}");
    // Format 3 has its own key names for the rect, offset, sizes and rotation, and lists further
    // names of the frame under aliases.
    const std::string f3 = "<key>f.png</key><dict><key>aliases</key><array><string>alias.png</string></array>"
                           "<key>spriteOffset</key><string>{1,-2}</string>"
                           "<key>spriteSize</key><string>{10,12}</string>"
                           "<key>spriteSourceSize</key><string>{14,20}</string>"
                           "<key>textureRect</key><string>{{16,0},{10,12}}</string>"
                           "<key>textureRotated</key><false/></dict>";
    const std::string bodies[] = {f0, f1, f2, f3};
    // The format number is the index into bodies, so their order matters. The cache is emptied
    // each time; otherwise an f.png left from the previous format could pass for this one. Format
    // 0 writes its source height as -20 and must still give 20.
    for (int format = 0; format <= 3; ++format) {
        cache()->removeSpriteFrames();
        const std::string name = "f" + std::to_string(format) + ".plist";
        write(name, sheet(bodies[format], meta(format, "tex.png")));
        cache()->addSpriteFramesWithFile(name);
        SpriteFrame* f = cache()->spriteFrameByName("f.png");
        ASSERT_NE(f, nullptr) << "format " << format << "\n" << allLines();
        EXPECT_EQ(f->rect(), Rect(16, 0, 10, 12)) << format;
        EXPECT_FALSE(f->isRotated()) << format;
        EXPECT_EQ(f->offset(), Vec2(1, -2)) << format;
        EXPECT_EQ(f->originalSize(), Size(14, 20)) << format;
    }
    // Format 3 aliases name the same frame.
    EXPECT_EQ(cache()->spriteFrameByName("alias.png"), cache()->spriteFrameByName("f.png"));
    EXPECT_TRUE(lines.empty()) << allLines();
}

TEST_F(SpriteFrameCacheTest, FindsTheTextureNextToTheSheet)
{
    for (const char* t : {"sub/t1.png", "sub/real.png", "sub/nometa.png", "sub/given.png"})
        write(t, restest::solidPNG(32, 32));
    // The four sheets hold the same frame, so just the choice of texture differs between the
    // cases.
    const std::string frames = frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, "{4,4}");
    write("sub/named.plist", sheet(frames, meta(2, "t1.png")));
    // wrong.png is never written, so this sheet can load only if realTextureFileName wins over
    // textureFileName.
    write("sub/real.plist", sheet(frames, meta(2, "wrong.png") + "<key>realTextureFileName</key><string>real.png</string>"));
    // Without metadata the texture name comes from the sheet's own: sub/nometa.plist leads to
    // sub/nometa.png.
    write("sub/nometa.plist", sheet(frames, ""));
    // t1.png exists as well, so the key check below tells whether the name passed by the caller
    // won over the one in the metadata.
    write("sub/given.plist", sheet(frames, meta(2, "t1.png")));
    const struct { const char* plist; const char* texture; const char* expected; } cases[] = {
        {"sub/named.plist", nullptr, "sub/t1.png"},
        {"sub/real.plist", nullptr, "sub/real.png"},
        {"sub/nometa.plist", nullptr, "sub/nometa.png"},
        {"sub/given.plist", "given.png", "sub/given.png"},
    };
    for (const auto& c : cases) {
        cache()->removeSpriteFrames();
        if (c.texture) cache()->addSpriteFramesWithFile(c.plist, c.texture);
        else cache()->addSpriteFramesWithFile(c.plist);
        SpriteFrame* f = cache()->spriteFrameByName("a.png");
        ASSERT_NE(f, nullptr) << c.plist << "\n" << allLines();
        // Texture names are resolved against the sheet's folder: t1.png in sub/named.plist means
        // sub/t1.png.
        EXPECT_EQ(f->texture()->key(), path(c.expected)) << c.plist;
    }
}

TEST_F(SpriteFrameCacheTest, SkipsFramesOutsideTheTextureOrUnreadable)
{
    // Bounds are those of the 64 x 64 texture: inside.png fills it exactly and is kept, while
    // pastRight.png ends at 60 + 8 = 68. With sides swapped, rotatedFits.png ends at 50 + 10 = 60
    // and rotatedPast.png at 50 + 30 = 80. The nan rows matter because ordered comparisons with
    // nan are false, so a test such as x + width > 64 would not catch them.
    write("s.plist", sheet(frame2("inside.png", "{{0,0},{64,64}}", "{0,0}", false, "") +
                           frame2("pastRight.png", "{{60,0},{8,8}}", "{0,0}", false, "") +
                           frame2("pastBottom.png", "{{0,60},{4,8}}", "{0,0}", false, "") +
                           frame2("negative.png", "{{-1,0},{4,4}}", "{0,0}", false, "") +
                           frame2("negativeSize.png", "{{10,10},{-4,4}}", "{0,0}", false, "") +
                           // 30 x 10 turned fits as 10 x 30; 10 x 30 turned does not fit as 30 x 10.
                           frame2("rotatedFits.png", "{{50,0},{30,10}}", "{0,0}", true, "") +
                           frame2("rotatedPast.png", "{{50,0},{10,30}}", "{0,0}", true, "") +
                           frame2("garbled.png", "{{a,b},{c,d}}", "{0,0}", false, "") +
                           frame2("threeNumbers.png", "{{1,2},{3}}", "{0,0}", false, "") +
                           frame2("badOffset.png", "{{1,2},{3,4}}", "{x}", false, "") +
                           frame2("nanX.png", "{{nan,0},{4,4}}", "{0,0}", false, "") +
                           frame2("nanWidth.png", "{{0,0},{nan,4}}", "{0,0}", false, "") +
                           frame2("nanHeightRotated.png", "{{0,0},{4,nan}}", "{0,0}", true, "") +
                           frame2("infY.png", "{{0,-inf},{4,4}}", "{0,0}", false, "") +
                           frame2("nanOffset.png", "{{0,0},{4,4}}", "{nan,0}", false, "") +
                           frame2("infSource.png", "{{0,0},{4,4}}", "{0,0}", false, "{inf,4}") +
                           "<key>notADict.png</key><string>{{0,0},{1,1}}</string>\n",
                           meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("s.plist");
    for (const char* kept : {"inside.png", "rotatedFits.png"}) EXPECT_NE(cache()->spriteFrameByName(kept), nullptr) << kept;
    lines.clear();
    for (const char* skipped : {"pastRight.png", "pastBottom.png", "negative.png", "negativeSize.png", "rotatedPast.png",
                                "garbled.png", "threeNumbers.png", "badOffset.png", "notADict.png", "nanX.png", "nanWidth.png",
                                "nanHeightRotated.png", "infY.png", "nanOffset.png", "infSource.png"})
        EXPECT_EQ(cache()->spriteFrameByName(skipped), nullptr) << skipped;
    EXPECT_EQ(cache()->count(), 2u);
    // Skipped frames do not make the load a failure: the sheet counts as loaded with the two
    // frames that remain.
    EXPECT_TRUE(cache()->isSheetLoaded("s.plist"));
}

TEST_F(SpriteFrameCacheTest, EachSkippedFrameLogsOneLineNamingIt)
{
    // One good frame, one that ends at 62 + 4 = 66, past the width of 64, and one whose rect
    // cannot be read.
    write("s.plist", sheet(frame2("ok.png", "{{0,0},{4,4}}", "{0,0}", false, "") +
                           frame2("out.png", "{{62,0},{4,4}}", "{0,0}", false, "") +
                           frame2("garbled.png", "{{a,b},{c,d}}", "{0,0}", false, ""),
                           meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("s.plist");
    // Counted before any lookup by name, since asking for a skipped frame could add a line of its
    // own.
    EXPECT_EQ(lines.size(), 2u) << allLines();
    EXPECT_EQ(linesNaming("\"out.png\""), 1) << allLines();
    EXPECT_EQ(linesNaming("outside"), 1) << allLines();
    EXPECT_EQ(linesNaming("\"garbled.png\""), 1) << allLines();
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsLoadNothingAndLogOneLine)
{
    const std::string good = sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png"));
    // nearlyWhole.plist loses just the text from the last closing dict tag on, so its frame data
    // is complete and it must still be refused. mustMention is the sheet's name except for
    // noTexture.plist, where the line has to name the missing picture.
    const struct { const char* file; std::string text; const char* mustMention; } cases[] = {
        {"truncated.plist", good.substr(0, good.size() / 2), "truncated.plist"},
        {"nearlyWhole.plist", good.substr(0, good.rfind("</dict>")), "nearlyWhole.plist"},
        {"noFrames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", "noFrames.plist"},
        {"framesNotDict.plist", "<plist><dict><key>frames</key><array/></dict></plist>", "framesNotDict.plist"},
        {"format7.plist", sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(7, "tex.png")),
         "format7.plist"},
        {"noTexture.plist", sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "gone.png")),
         "gone.png"},
        {"", "", "absent.plist"}, // never written
    };
    for (const auto& c : cases) {
        lines.clear();
        const std::string file = *c.file ? c.file : "absent.plist";
        if (*c.file) write(file, c.text);
        cache()->addSpriteFramesWithFile(file);
        // The loop never empties the cache, so a frame left behind by one case would also fail the
        // cases after it.
        EXPECT_EQ(cache()->count(), 0u) << file;
        EXPECT_FALSE(cache()->isSheetLoaded(file)) << file;
        EXPECT_EQ(lines.size(), 1u) << file << "\n" << allLines();
        EXPECT_EQ(linesNaming(c.mustMention), 1) << file << "\n" << allLines();
    }
    // The sheet whose texture was missing loads once the texture is there.
    write("gone.png", restest::solidPNG(8, 8));
    // A failed load must not be remembered as done, or this second attempt would be skipped.
    cache()->addSpriteFramesWithFile("noTexture.plist");
    EXPECT_NE(cache()->spriteFrameByName("a.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingFrameGivesNullAndOneLineNamingIt)
{
    EXPECT_EQ(cache()->spriteFrameByName("jklnothing.png"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(linesNaming("\"jklnothing.png\""), 1);
}

// A sprite that asks for its missing picture every frame writes one line, not one per frame.
TEST_F(SpriteFrameCacheTest, EachMissingNameIsLoggedOnce)
{
    // Two names take turns, so remembering just the last missing name would not be enough to keep
    // the log at one line each.
    for (int frame = 0; frame < 120; ++frame) {
        EXPECT_EQ(cache()->spriteFrameByName("gone.png"), nullptr);
        EXPECT_EQ(cache()->spriteFrameByName("alsoGone.png"), nullptr);
    }
    EXPECT_EQ(linesNaming("\"gone.png\""), 1) << allLines();
    EXPECT_EQ(linesNaming("\"alsoGone.png\""), 1) << allLines();
    // Once the frame has existed again, losing it is news worth a line.
    write("s.plist", sheet(frame2("gone.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    // Adding the frame has to clear the note that its name was already reported. After the removal
    // below, two more lookups give one new line, which makes 2 in total.
    cache()->addSpriteFramesWithFile("s.plist");
    EXPECT_NE(cache()->spriteFrameByName("gone.png"), nullptr);
    cache()->removeSpriteFrameByName("gone.png");
    EXPECT_EQ(cache()->spriteFrameByName("gone.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("gone.png"), nullptr);
    EXPECT_EQ(linesNaming("\"gone.png\""), 2) << allLines();
}

TEST_F(SpriteFrameCacheTest, LoadingASheetAgainIsSkipped)
{
    write("s.plist", sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("s.plist");
    SpriteFrame* a = cache()->spriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    // Neither the sheet nor its texture is read again: both may be gone by now.
    std::filesystem::remove(path("s.plist"));
    std::filesystem::remove(path("tex.png"));
    // A second read would fail on the missing files and log a line, so the empty log at the end
    // shows that none took place. The full path in the next call has to be recognised as the same
    // sheet.
    cache()->addSpriteFramesWithFile("s.plist");
    cache()->addSpriteFramesWithFile(path("s.plist"));
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), a);
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_TRUE(lines.empty()) << allLines();
}

TEST_F(SpriteFrameCacheTest, RemovesTheFramesOfOneSheet)
{
    write("a.plist", sheet(frame2("a1.png", "{{0,0},{4,4}}", "{0,0}", false, "") +
                           frame2("a2.png", "{{4,0},{4,4}}", "{0,0}", false, "") +
                           frame2("dup.png", "{{8,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    write("b.plist", sheet(frame2("b1.png", "{{0,8},{4,4}}", "{0,0}", false, "") +
                           frame2("dup.png", "{{8,8},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("a.plist");
    cache()->addSpriteFramesWithFile("b.plist"); // b's dup.png replaces a's
    // Shares the sheet's texture but belongs to no sheet, so removing a sheet must leave it alone.
    SpriteFrame* hand = SpriteFrame::create(cache()->spriteFrameByName("a1.png")->texture(), Rect(0, 0, 2, 2));
    cache()->addSpriteFrame(hand, "hand.png");
    // Three names from a.plist and two from b.plist, with dup.png in both, make 4; hand.png is the
    // fifth.
    EXPECT_EQ(cache()->count(), 5u);

    EXPECT_EQ(cache()->sheetTexture("b.plist"), cache()->spriteFrameByName("b1.png")->texture());
    // Takes a1.png and a2.png away, leaving 5 - 2 = 3. dup.png stays because b.plist replaced it
    // and the name now counts as b's.
    cache()->removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(cache()->sheetTexture("a.plist"), nullptr);
    EXPECT_FALSE(cache()->isSheetLoaded("a.plist"));
    EXPECT_TRUE(cache()->isSheetLoaded("b.plist"));
    EXPECT_EQ(cache()->count(), 3u);
    ASSERT_NE(cache()->spriteFrameByName("dup.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("dup.png")->rect(), Rect(8, 8, 4, 4));
    EXPECT_EQ(cache()->spriteFrameByName("hand.png"), hand);
    EXPECT_NE(cache()->spriteFrameByName("b1.png"), nullptr);

    cache()->addSpriteFramesWithFile("a.plist"); // loads again after removal
    EXPECT_NE(cache()->spriteFrameByName("a1.png"), nullptr);
    // The sheet loaded last wins a shared name, so dup.png is back at a's rect. With a1.png and
    // a2.png returned the count is 5, and 4 once hand.png is removed below.
    EXPECT_EQ(cache()->spriteFrameByName("dup.png")->rect(), Rect(8, 0, 4, 4));

    cache()->removeSpriteFrameByName("hand.png");
    EXPECT_EQ(cache()->count(), 4u);
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->count(), 0u);
    // Emptying the cache must also forget which sheets were loaded, or a later load of them would
    // be skipped.
    EXPECT_FALSE(cache()->isSheetLoaded("b.plist"));
}

TEST_F(SpriteFrameCacheTest, RemovesUnusedFramesAndFreesThem)
{
    write("s.plist", sheet(frame2("used.png", "{{0,0},{4,4}}", "{0,0}", false, "") +
                           frame2("idle.png", "{{4,0},{4,4}}", "{0,0}", false, ""), meta(3, "tex.png")));
    // Taken as a base because other counted objects may be alive already; the checks below look at
    // the difference.
    const long before = engine::Ref::liveCount();
    cache()->addSpriteFramesWithFile("s.plist");
    SpriteFrame* used = cache()->spriteFrameByName("used.png");
    used->retain(); // as by a sprite showing it
    // Lets go of the references the autorelease pool still holds, so that they do not pass for
    // users of a frame.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveCount(), before + 3); // two frames and the texture

    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->count(), 1u);
    EXPECT_EQ(cache()->spriteFrameByName("used.png"), used);
    EXPECT_FALSE(cache()->isSheetLoaded("s.plist")) << "a sheet missing frames must load again";
    EXPECT_EQ(engine::Ref::liveCount(), before + 2);

    // Once the frames and the texture are dropped everywhere, nothing of the sheet is left.
    used->release();
    cache()->removeSpriteFrames();
    // Textures are swept after the frames have gone, since a texture that a frame still holds is
    // in use.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(SpriteFrameCacheTest, AddsFramesByHand)
{
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("tex.png");
    SpriteFrame* f = SpriteFrame::create(t, Rect(1, 2, 3, 4));
    cache()->addSpriteFrame(f, "mine.png");
    EXPECT_EQ(cache()->spriteFrameByName("mine.png"), f);
    SpriteFrame* g = SpriteFrame::create(t, Rect(0, 0, 1, 1));
    cache()->addSpriteFrame(g, "mine.png");
    // The second frame takes over the name instead of being added beside the first, so the count
    // stays 1.
    EXPECT_EQ(cache()->spriteFrameByName("mine.png"), g);
    EXPECT_EQ(cache()->count(), 1u);
    // A null frame is refused with one log line and leaves the count as it was.
    cache()->addSpriteFrame(nullptr, "null.png");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(cache()->count(), 1u);
}

} // namespace

// Several sheets at once (textures decoded side by side) end as loading them one by one would: good
// ones loaded, broken ones logged once each, a sheet named twice or sharing a texture loaded once.
TEST_F(SpriteFrameCacheTest, BatchLoadMatchesOneByOne)
{
    write("t2.png", restest::solidPNG(16, 16));
    // This file exists but cannot be decoded, a different failure from missing.plist, which is
    // never written.
    write("bad.png", std::string("not a picture"));
    write("a.plist", sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    write("b.plist", sheet(frame2("b.png", "{{0,0},{8,8}}", "{0,0}", false, ""), meta(2, "t2.png")));
    write("c.plist", sheet(frame2("c.png", "{{4,4},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    write("broken.plist", sheet(frame2("x.png", "{{0,0},{4,4}}", "{0,0}", false, ""), meta(2, "bad.png")));
    // Good sheets stand before and after the failing ones, so a failure must not end the batch.
    cache()->addSpriteFramesWithFiles({"a.plist", "b.plist", "broken.plist", "a.plist", "missing.plist", "c.plist"});
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_NE(cache()->spriteFrameByName(name), nullptr) << name;
    EXPECT_EQ(cache()->count(), 3u);
    EXPECT_EQ(cache()->spriteFrameByName("a.png")->texture(), cache()->spriteFrameByName("c.png")->texture());
    // tex.png serves both a.plist and c.plist, and t2.png serves b.plist; the undecodable bad.png
    // must leave no entry behind.
    EXPECT_EQ(engine::TextureCache::getInstance()->count(), 2u);
    EXPECT_FALSE(cache()->isSheetLoaded("broken.plist"));
    EXPECT_EQ(linesNaming("bad.png"), 1) << allLines();
    EXPECT_EQ(linesNaming("missing.plist"), 1) << allLines();
    EXPECT_EQ(lines.size(), 2u) << allLines();
}

// A frame may lie on a further page of its sheet, a texture of its own that is not read until drawn;
// the sheet's texture stays the one its metadata names, and a frame whose page cannot be loaded is
// skipped with a line naming the file.
TEST_F(SpriteFrameCacheTest, FramesOnAFurtherPageTakeItsTextureUnread)
{
    write("page2.png", restest::solidPNG(32, 16));
    const std::string onPage = "<key>textureFileName</key><string>page2.png</string>\n";
    const std::string lost = "<key>textureFileName</key><string>nowhere.png</string>\n";
    // Inserts before the last closing dict tag, so the key lands inside the frame's own dict. The
    // parameter is a copy and the result is returned by value, so no reference to the lambda's
    // local text gets out.
    auto withKey = [](std::string frame, const std::string& key) { return frame.insert(frame.rfind("</dict>"), key); };
    // page2.png is 32 x 16. panel.png reaches exactly to its corner, at 16 + 16 = 32 and 8 + 8 =
    // 16. outside.png ends at 30 + 8 = 38, past the page but within the 64 of tex.png, so
    // measuring it against the sheet's main texture would wrongly keep it.
    write("paged.plist", sheet(frame2("main.png", "{{0,0},{4,4}}", "{0,0}", false, "") +
                               withKey(frame2("panel.png", "{{16,8},{16,8}}", "{0,0}", false, ""), onPage) +
                               withKey(frame2("outside.png", "{{30,0},{8,8}}", "{0,0}", false, ""), onPage) +
                               withKey(frame2("lost.png", "{{0,0},{4,4}}", "{0,0}", false, ""), lost),
                               meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("paged.plist");
    SpriteFrame* main = cache()->spriteFrameByName("main.png");
    SpriteFrame* panel = cache()->spriteFrameByName("panel.png");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(cache()->sheetTexture("paged.plist"), main->texture());
    EXPECT_NE(panel->texture(), main->texture());
    // The width is known although no pixels are held, which is what lets frames be checked against
    // the page while loading.
    EXPECT_EQ(panel->texture()->pixelsWide(), 32);
    EXPECT_FALSE(panel->texture()->hasPixels()) << "not read before it is drawn";
    // The pixels can be fetched on demand, here by a direct call in place of drawing.
    EXPECT_TRUE(panel->texture()->reloadPixels());
    EXPECT_EQ(cache()->spriteFrameByName("outside.png"), nullptr) << "checked against its own page";
    EXPECT_EQ(cache()->spriteFrameByName("lost.png"), nullptr);
    EXPECT_EQ(linesNaming("nowhere.png"), 2) << allLines();  // the texture cache's line and the sheet's
}

// A table of frames looked up once hands out nothing stale: replacing or removing any frame empties
// it (the slots are looked up again), adding a new name leaves it alone.
TEST_F(SpriteFrameCacheTest, FrameTableEmptiesWhenAFrameLeaves)
{
    write("a.plist", sheet(frame2("a.png", "{{0,0},{4,4}}", "{0,0}", false, "") +
                           frame2("b.png", "{{4,0},{4,4}}", "{0,0}", false, ""), meta(2, "tex.png")));
    cache()->addSpriteFramesWithFile("a.plist");
    // The slots hold raw pointers and retain nothing by that type, so one that outlived its frame
    // would dangle.
    engine::FrameTable<SpriteFrame*, 2> table;
    table[0] = cache()->spriteFrameByName("a.png");
    ASSERT_NE(table[0], nullptr);

    engine::Texture2D* texture = table[0]->texture();
    cache()->addSpriteFrame(SpriteFrame::create(texture, Rect(8, 0, 4, 4)), "new.png");
    EXPECT_NE(table[0], nullptr) << "a frame added under a new name drops nothing";

    // The order matters: each turn first looks up a.png again, so the change that removes every
    // frame has to come last. The second change touches b.png alone, yet it must empty the slot of
    // a.png too, because the table is dropped as a whole.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a frame replaced", [&] { cache()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 8, 4, 4)), "a.png"); }},
        {"another frame removed", [&] { cache()->removeSpriteFrameByName("b.png"); }},
        {"every frame removed", [&] { cache()->removeSpriteFrames(); }},
    };
    for (const auto& c : changes) {
        table[0] = cache()->spriteFrameByName("a.png");
        ASSERT_NE(table[0], nullptr) << c.what;
        c.change();
        EXPECT_EQ(table[0], nullptr) << c.what;
    }
}
