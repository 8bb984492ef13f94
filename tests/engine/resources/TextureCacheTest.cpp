#include "engine/resources/ResourceFixture.h"
#include "engine/resources/TextureReleaseQueue.h"

using engine::AutoreleasePool;
using engine::Ref;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public restest::ResourceTest {
protected:
    // The instance is shared, yet the tests compare count() with absolute numbers, so they need it
    // to hold nothing when they start.
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, LoadsOncePerFileWhateverTheSpelling)
{
    write("pics/ball.png", restest::solidPNG(6, 4, engine::Color4B(1, 2, 3, 4)));
    write("photo.jpg", restest::encode(8, 8, 3, [](int, int) { return engine::Color4B(90, 90, 90, 255); }, true));
    Texture2D* t = cache()->addImage("pics/ball.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 6);
    EXPECT_EQ(t->pixelsHigh(), 4);
    EXPECT_EQ(t->pixels()[0], 1);
    EXPECT_EQ(t->pixels()[3], 4);
    // The key is the full path, not the spelling passed in. This is why the short and the full
    // name below find the same texture.
    EXPECT_EQ(t->key(), path("pics/ball.png"));
    EXPECT_EQ(cache()->addImage("pics/ball.png"), t);
    EXPECT_EQ(cache()->addImage(path("pics/ball.png")), t);
    EXPECT_EQ(cache()->textureForKey("pics/ball.png"), t);
    EXPECT_EQ(cache()->textureForKey(path("pics/ball.png")), t);
    Texture2D* jpg = cache()->addImage("photo.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_NE(jpg->uniqueId(), t->uniqueId());
    EXPECT_EQ(cache()->count(), 2u);
    EXPECT_EQ(cache()->textureForKey("other.png"), nullptr);
    EXPECT_TRUE(lines.empty()) << allLines(); // textureForKey never loads, so never complains
}

// Once a renderer holds a copy, a picture read from a file needs no CPU pixels: they are let go and
// read from the file again on demand. Pixels made in code cannot be read again and stay.
TEST_F(TextureCacheTest, FilePicturesLetGoOfTheirPixelsAndReadThemAgain)
{
    write("ball.png", restest::solidPNG(6, 4, engine::Color4B(1, 2, 3, 4)));
    Texture2D* t = cache()->addImage("ball.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isFileBacked());
    // This must be a copy: the pixels it is taken from are let go on the next line, and the
    // reloaded ones are compared with it.
    const std::vector<uint8_t> before = t->pixels();
    t->releasePixels();
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(t->pixelsWide(), 6);  // the size stays known
    ASSERT_TRUE(t->reloadPixels());
    EXPECT_EQ(t->pixels(), before);

    // A file that changed its size is not taken for the texture.
    t->releasePixels();
    // Only the width differs, 5 instead of 6. The picture is valid in itself, so reloadPixels has
    // to compare the decoded size with the known one to refuse it.
    write("ball.png", restest::solidPNG(5, 4, engine::Color4B(1, 2, 3, 4)));
    lines.clear();
    EXPECT_FALSE(t->reloadPixels());
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(lines.size(), 1u) << allLines();

    // Giving a key does not make a texture file-backed. releasePixels therefore keeps these
    // pixels, and reloadPixels succeeds because they are still there.
    Texture2D* madeUp = Texture2D::createWithPixels(1, 1, {9, 9, 9, 9}, "made-up");
    EXPECT_FALSE(madeUp->isFileBacked());
    madeUp->releasePixels();
    EXPECT_TRUE(madeUp->hasPixels());
    EXPECT_TRUE(madeUp->reloadPixels());
    Texture2D* unnamed = Texture2D::createWithPixels(1, 1, {9, 9, 9, 9});
    unnamed->setFileBacked(true);  // nothing to read it from
    EXPECT_FALSE(unnamed->isFileBacked());
}

// A made-up picture with a maker lets go of its pixels like a file picture and has them made again;
// a maker that fails, or makes a picture of another size, leaves it without pixels and says so once.
TEST_F(TextureCacheTest, MadeUpPicturesWithAMakerLetGoOfTheirPixelsAndMakeThemAgain)
{
    int made = 0;
    std::vector<uint8_t> next{1, 2, 3, 4, 5, 6, 7, 8};
    Texture2D* t = Texture2D::createWithPixels(2, 1, next, "board");
    // Both locals are captured by reference: `made` counts the calls, and changing `next` later
    // changes what the same maker returns.
    t->setPixelMaker([&] { ++made; return next; });
    EXPECT_TRUE(t->canRemakePixels());
    EXPECT_FALSE(t->isFileBacked());
    t->releasePixels();
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(made, 0) << "letting go makes nothing";
    ASSERT_TRUE(t->reloadPixels());
    EXPECT_EQ(t->pixels(), next);
    EXPECT_TRUE(t->reloadPixels());
    EXPECT_EQ(made, 1) << "pixels already there are not made again";

    // The 2x1 texture needs 2 * 1 * 4 = 8 bytes. The empty vector stands for a maker that failed,
    // and 12 bytes would be three pixels, so both must be refused.
    for (const std::vector<uint8_t>& wrong : {std::vector<uint8_t>{}, std::vector<uint8_t>(12, 9)}) {
        SCOPED_TRACE(wrong.size());
        // Without this the first pass would still have its good pixels, and reloadPixels would
        // return true without calling the maker.
        t->releasePixels();
        next = wrong;
        lines.clear();
        EXPECT_FALSE(t->reloadPixels());
        EXPECT_FALSE(t->hasPixels());
        EXPECT_EQ(lines.size(), 1u) << allLines();
    }
}

// An unread picture is checked and sized from its header but not decoded: its pixels are read when a
// renderer first asks. A JPEG, whose size the header walk does not give, is decoded at once; a file
// that is not a whole picture is refused as addImage refuses it.
TEST_F(TextureCacheTest, UnreadPicturesAreSizedNowAndReadOnFirstUse)
{
    write("sheet.png", restest::solidPNG(6, 4, engine::Color4B(1, 2, 3, 4)));
    Texture2D* t = cache()->addImageUnread("sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelsWide(), 6);
    EXPECT_EQ(t->pixelsHigh(), 4);
    EXPECT_FALSE(t->hasPixels());
    EXPECT_TRUE(t->isFileBacked());
    // The unread texture is already in the cache under its key, so addImage finds it there and
    // makes no second one.
    EXPECT_EQ(cache()->addImage("sheet.png"), t) << "one texture per file, however it was asked for";
    ASSERT_TRUE(t->reloadPixels());
    EXPECT_EQ(t->pixels()[0], 1);
    EXPECT_EQ(t->pixels()[3], 4);

    write("photo.jpg", restest::encode(8, 8, 3, [](int, int) { return engine::Color4B(90, 90, 90, 255); }, true));
    Texture2D* jpg = cache()->addImageUnread("photo.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_TRUE(jpg->hasPixels());
    EXPECT_EQ(jpg->pixelsWide(), 8);

    const auto png = restest::solidPNG(8, 8);
    // Half of the bytes are kept, so the file exists and starts like a PNG but lacks its end.
    // Reading the size alone would not be enough to refuse it.
    write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)));
    lines.clear();
    EXPECT_EQ(cache()->addImageUnread("cut.png"), nullptr);
    EXPECT_EQ(cache()->addImageUnread("missing.png"), nullptr);
    EXPECT_EQ(lines.size(), 2u) << allLines();
    // The two are sheet.png and photo.jpg; the failed requests added no entry.
    EXPECT_EQ(cache()->count(), 2u);
}

// A file that cannot be decoded is named on every request; a missing one once per name (a picture
// asked for on every shot would otherwise fill the log).
TEST_F(TextureCacheTest, UnloadableFilesGiveNullAndALineNamingThem)
{
    const auto png = restest::solidPNG(8, 8);
    write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)));
    write("notes.png", "not a picture");
    write("sheet.pvr.ccz", "CCZ archive bytes");
    const struct { const char* name; const char* mustMention; } cases[] = {
        {"missing.png", "not found"},
        {"cut.png", "truncated"},
        {"notes.png", "not a PNG or JPEG"},
        {"sheet.pvr.ccz", "archive"},
        {"other.pvr", "archive"},
    };
    for (const auto& c : cases) {
        for (int request = 1; request <= 2; ++request) {
            lines.clear();
            EXPECT_EQ(cache()->addImage(c.name), nullptr) << c.name;
            const int expected = request == 2 && std::string(c.name) == "missing.png" ? 0 : 1;
            ASSERT_EQ(lines.size(), std::size_t(expected)) << c.name << " request " << request << ": " << allLines();
            EXPECT_EQ(linesNaming(c.name), expected) << allLines();
            EXPECT_EQ(linesNaming(c.mustMention), expected) << allLines();
        }
    }
    EXPECT_EQ(cache()->count(), 0u);
    lines.clear();
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TextureCacheTest, BatchGivesOneTexturePerFileInOrderAndALinePerFailure)
{
    write("a.png", restest::solidPNG(2, 2));
    write("b.png", restest::solidPNG(3, 1));
    write("c.png", restest::solidPNG(1, 1));
    write("notes.png", "not a picture");
    Texture2D* c = cache()->addImage("c.png");
    ASSERT_NE(c, nullptr);
    lines.clear();
    const std::vector<Texture2D*> out = cache()->addImages(
        {"a.png", "missing.png", path("a.png"), "notes.png", "c.png", "b.png", "notes.png", "missing.png", ""});
    ASSERT_EQ(out.size(), 9u);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(out[0]->pixelsWide(), 2);
    EXPECT_EQ(out[2], out[0]) << "one file under two spellings is one texture";
    EXPECT_EQ(out[4], c);
    ASSERT_NE(out[5], nullptr);
    EXPECT_EQ(out[5]->pixelsWide(), 3);
    for (std::size_t failed : {1u, 3u, 6u, 7u, 8u}) EXPECT_EQ(out[failed], nullptr) << failed;
    EXPECT_EQ(cache()->count(), 3u);
    EXPECT_EQ(linesNaming("missing.png"), 1) << allLines();
    EXPECT_EQ(linesNaming("notes.png"), 2) << allLines();
    EXPECT_EQ(lines.size(), 4u) << allLines();
}

TEST_F(TextureCacheTest, RemovalByKeyFreesTheTextureOnceNothingUsesIt)
{
    write("a.png", restest::solidPNG(2, 2));
    write("b.png", restest::solidPNG(2, 2));
    // A queue records only textures destroyed while it lives, so it has to exist before the first
    // removal.
    engine::TextureReleaseQueue destroyed;
    const long before = Ref::liveCount();

    Texture2D* a = cache()->addImage("a.png");
    Texture2D* b = cache()->addImage("b.png");
    ASSERT_TRUE(a && b);
    const uint64_t idA = a->uniqueId(), idB = b->uniqueId();
    b->retain(); // b is in use, as by a sprite
    // After the drain, `a` is held by the cache alone and `b` by the cache and the retain above.
    // Without it the pool could keep `a` alive past its removal.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), before + 2);

    cache()->removeTextureForKey("a.png");
    EXPECT_EQ(cache()->textureForKey("a.png"), nullptr);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    // take() also empties the queue, so the empty() check further down concerns `b` alone.
    EXPECT_EQ(destroyed.take(), std::vector<uint64_t>{idA});

    cache()->removeTextureForKey(path("b.png"));
    EXPECT_EQ(Ref::liveCount(), before + 1) << "the user's reference keeps it alive";
    EXPECT_TRUE(destroyed.empty());
    b->release();
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_EQ(destroyed.take(), std::vector<uint64_t>{idB});

    cache()->removeTextureForKey("never-loaded.png"); // harmless
    // Loading after removal makes a new texture.
    Texture2D* again = cache()->addImage("a.png");
    ASSERT_NE(again, nullptr);
    // An id is not given out again after its texture is gone, so a stale id cannot be mistaken for
    // the new texture.
    EXPECT_NE(again->uniqueId(), idA);
}

TEST_F(TextureCacheTest, RemovesUnusedTexturesOnly)
{
    for (const char* n : {"a.png", "b.png", "c.png"}) write(n, restest::solidPNG(2, 2));
    Texture2D* a = cache()->addImage("a.png");
    Texture2D* b = cache()->addImage("b.png");
    cache()->addImage("c.png");
    a->retain();
    // References left in the pool would count as use, and `b` and `c` would survive the next call.
    AutoreleasePool::instance().drain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("a.png"), a);
    EXPECT_EQ(cache()->textureForKey("b.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("c.png"), nullptr);
    cache()->removeTexture(a);
    EXPECT_EQ(cache()->count(), 0u);
    // The cache has given up its reference; the one left is the retain above, which the test must
    // release itself.
    EXPECT_EQ(a->referenceCount(), 1u);
    a->release();

    cache()->addImage("b.png");
    cache()->addImage("c.png");
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->count(), 0u);
    (void)b;
}

TEST_F(TextureCacheTest, KeepsTheArchiveKey)
{
    TextureCache::setArchiveKey(0, 0, 0, 0);
    // 0xffffffff and 0x80000001 have the top bit set, so the comparison holds only if all 32 bits
    // of a part are kept.
    const uint32_t parts[4] = {0x0a1b2c3du, 0xffffffffu, 0u, 0x80000001u};
    for (int i = 0; i < 4; ++i) TextureCache::setArchiveKeyPart(i, parts[i]);
    EXPECT_EQ(TextureCache::archiveKey(), (std::array<uint32_t, 4>{parts[0], parts[1], parts[2], parts[3]}));
    // Valid indexes run from 0 to 3, and these lie just outside on either side. Each is refused
    // with one log line and leaves the key as it was. The total of 2 also shows that the valid
    // calls above logged nothing.
    for (int bad : {-1, 4}) TextureCache::setArchiveKeyPart(bad, 7);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextureCache::archiveKey()[0], parts[0]);
    TextureCache::setArchiveKey(1, 2, 3, 4);
    EXPECT_EQ(TextureCache::archiveKey(), (std::array<uint32_t, 4>{1, 2, 3, 4}));
}

} // namespace
