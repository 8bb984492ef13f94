// The covers over the balls, caves, theme cards, the turret, and the welcome menu's landscape and
// title.
#include "Generator.h"
#include "Marbles.h"
#include "Output.h"
#include "Rng.h"
#include "Theme.h"
#include "Ui.h"

#include <cstdio>

namespace gen {

namespace {

Canvas cover(int t)
{
    Canvas c(960, 540);
    Rng rng(uint64_t(t) * 4242);
    const V2 corners[4] = {V2(0, 0), V2(960, 0), V2(0, 540), V2(960, 540)};
    switch (t) {
    case 1:
        for (const V2& k : corners)
            for (int i = 0; i < 26; ++i) {
                const float a = std::atan2(270 - k.y, 480 - k.x) + rng.range(-0.9f, 0.9f);
                const V2 base = k + polar(rng.range(0, 40), a + rng.range(-0.5f, 0.5f));
                leaf(c, base, rng.range(40, 78), a, mix(hex(0x2f8a1c), hex(0x8fd04a), rng.uniform()));
            }
        break;
    case 2:
        for (const V2& k : corners) {
            const V2 in = V2(480 - k.x, 270 - k.y).normalized();
            boulder(c, k + in * 20, 58, hex(0xe8b878), hex(0x8a4a20), uint64_t(k.x + k.y * 3 + 1));
            boulder(c, k + in * 70 + V2(in.y, -in.x) * 30, 26, hex(0xf0c890), hex(0x9a5a2a), uint64_t(k.x + k.y + 7));
        }
        break;
    case 3:
        // Icicles hanging from the top edge, snow banks in the lower corners.
        for (float x = 6; x < 960; x += rng.range(16, 34)) {
            const float len = rng.range(14, 46) * (x < 160 || x > 800 ? 1.4f : 0.7f);
            const float wdt = rng.range(6, 11);
            const std::vector<V2> icicle{V2(x - wdt, -2), V2(x + wdt, -2), V2(x + 1, len)};
            fillShape(c, boxAround(c, V2(x, len / 2), V2(wdt, len / 2 + 2)), [&](V2 p) { return sdPolygon(p, icicle); },
                      [&](V2 p) { return mix(hex(0xffffff, 0.95f), hex(0x9fd4ff, 0.85f), clamp01(p.y / len)); });
        }
        for (const V2& k : {corners[2], corners[3]}) {
            boulder(c, k, 80, hex(0xffffff), hex(0xa8d0f0), uint64_t(k.x + 5));
            boulder(c, k + V2(k.x > 0 ? -90 : 90, 10), 40, hex(0xffffff), hex(0xb8dcf8), uint64_t(k.x + 9));
        }
        break;
    default:
        // Broken columns in the corners with vines.
        for (const V2& k : corners) {
            const float x = k.x > 0 ? 930.f : 30.f;
            const float top = k.y > 0 ? 420.f : 0.f, bottom = k.y > 0 ? 540.f : 110.f;
            fillShape(c, boxAround(c, V2(x, (top + bottom) / 2), V2(34, (bottom - top) / 2 + 4)),
                      [&](V2 p) { return sdRoundBox(p, V2(x, (top + bottom) / 2), V2(30, (bottom - top) / 2), 4); },
                      [&](V2 p) {
                          const float flute = 0.12f * std::cos((p.x - x) * 0.35f);
                          return shade(mix(hex(0xd8d0b8), hex(0x8a8270), clamp01((p.x - x + 30) / 60)), flute);
                      });
            for (int i = 0; i < 9; ++i)
                leaf(c, V2(x + rng.range(-28, 28), rng.range(top, bottom)), rng.range(18, 30), rng.range(0, 2 * kPi),
                     mix(hex(0x2f6a1c), hex(0x6aa03a), rng.uniform()));
        }
        break;
    }
    return c;
}

// Caves: the hole the chain rolls into. Under-pictures are drawn below the balls, over-pictures
// above them (the balls vanish beneath their dark mouth).
Canvas cave(const std::string& kind)
{
    const int s = 136;
    Canvas c(s, s);
    const V2 o(68, 68);
    auto hole = [&](Rgba deep, float r) {
        fillShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, r); },
                  RadialGradient{o - V2(6, 6), r, hex(0x000000), deep});
    };
    if (kind == "jkldong1") { // forest pit with a stone ring
        for (int i = 0; i < 12; ++i) {
            const V2 p = o + polar(44, float(i) * kPi / 6);
            fillShape(c, boxAround(c, p, 16), [&](V2 q) { return sdCircle(q, p, 13); },
                      RadialGradient{p - V2(4, 4), 15, hex(0xb8b0a0), hex(0x5a5448)});
        }
        hole(hex(0x2a1a0a), 38);
    } else if (kind == "jkldong1_1") { // leaves overhanging the far side of the pit
        Rng rng(77);
        for (int i = 0; i < 16; ++i) {
            const float a = rng.range(-1.2f, 1.2f);
            leaf(c, o + polar(rng.range(34, 50), a), rng.range(22, 34), a + kPi + rng.range(-0.4f, 0.4f),
                 mix(hex(0x2f8a1c), hex(0x8fd04a), rng.uniform()));
        }
    } else if (kind == "jkldong2") { // sandstone mound with a dark mouth
        boulder(c, o, 58, hex(0xf0c890), hex(0x8a4a20), 31);
        hole(hex(0x3a1a08), 30);
        fillShape(c, fullBox(c), [&](V2 p) { return sdRing(p, o, 31, 2.5f); }, hex(0x5c2a10, 0.8f));
    } else if (kind == "jkldong3") { // dark water in the ice
        boulder(c, o, 56, hex(0xffffff), hex(0x9cc8e8), 41);
        hole(hex(0x0a2a5a), 40);
        fillShape(c, fullBox(c), [&](V2 p) { return sdRing(p, o + V2(-6, -8), 22, 1.5f); }, hex(0x6ab0ff, 0.35f));
    } else { // temple: a carved stone ring around a deep shaft
        fillShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, 60); },
                  [&](V2 p) {
                      const V2 q = p - o;
                      const float a = std::atan2(q.y, q.x);
                      const float notch = std::fabs(std::sin(a * 8)) > 0.92f ? -0.25f : 0.f;
                      return shade(mix(hex(0xe8c878), hex(0x7a5a20), clamp01((q.x + q.y) / 120 + 0.5f)), notch);
                  });
        fillShape(c, fullBox(c), [&](V2 p) { return sdRing(p, o, 47, 2); }, hex(0x3a2a10, 0.8f));
        hole(hex(0x2a0a3a), 38);
        glow(c, o, 30, hex(0x9a4aff), 0.35f);
    }
    return c;
}

// The turret: a brass ring round the middle ball, two jaws either side of the loaded ball (78 below
// the centre) and a tail with a window over the third ball (67 above). It points down at rotation 0.
Canvas shooterBody()
{
    const int w = 150, h = 230;
    Canvas c(w, h);
    const V2 o(75, 115), mouth = o + V2(0, 78);
    auto sdf = [&](V2 p) {
        const float ring = sdRing(p, o, 31, 15);
        // A cradle round the loaded ball, open at the front.
        const V2 q = p - mouth;
        const float cradle = std::max(sdRing(p, mouth, 37, 6), q.y - 0.55f * std::fabs(q.x) + 4);
        const float neck = sdRoundBox(p, o + V2(0, 38), V2(22, 10), 4);
        const float tail = std::max(sdRoundBox(p, o + V2(0, -70), V2(20, 30), 12), -sdCircle(p, o + V2(0, -67), 10));
        return std::max(std::max(std::min({ring, cradle, neck, tail}), -sdCircle(p, o, 16)), -sdCircle(p, mouth, 30));
    };
    const Mask shadow = shapeMask(w, h, [&](V2 p) { return sdf(p - V2(3, 5)); }).blurred(3);
    c.drawMask(shadow, 0, 0, hex(0x000000), 0.45f);
    fillShape(c, fullBox(c), [&](V2 p) { return sdf(p) - 1.5f; }, hex(0x3a2208));
    emboss(c, sdf, 7, hex(0x7a3a08), hex(0xffd870), 0.8f);
    // Gems on the ring, one of each colour but the last.
    for (int i = 0; i < 6; ++i) {
        const V2 p = o + polar(31, float(i) * kPi / 3 + kPi / 6);
        fillShape(c, boxAround(c, p, 7), [&](V2 q) { return sdCircle(q, p, 5.5f); }, hex(0x3a2208));
        fillShape(c, boxAround(c, p, 6), [&](V2 q) { return sdCircle(q, p, 4.5f); },
                  RadialGradient{p - V2(1.5f, 1.5f), 5, hex(0xffffff), ballColour(i + 1)});
    }
    return c;
}

Canvas shooterBase()
{
    const int s = 190;
    Canvas c(s, s);
    const V2 o(95, 95);
    const Mask shadow = shapeMask(s, s, [&](V2 p) { return sdCircle(p, o + V2(0, 5), 82); }).blurred(4);
    c.drawMask(shadow, 0, 0, hex(0x000000), 0.45f);
    fillShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, 82); },
              LinearGradient{o - V2(60, 60), o + V2(60, 60), hex(0xd8d0c0), hex(0x6a6258)});
    fillShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, 70); },
              LinearGradient{o + V2(50, 50), o - V2(50, 50), hex(0xc8c0b0), hex(0x5a5248)});
    for (int i = 0; i < 7; ++i) {
        const V2 p = o + polar(76, float(i) * 2 * kPi / 7 - kPi / 2);
        fillShape(c, boxAround(c, p, 6), [&](V2 q) { return sdCircle(q, p, 4.5f); },
                  RadialGradient{p - V2(1.5f, 1.5f), 5, hex(0xffffff), ballColour(i + 1)});
    }
    fillShape(c, fullBox(c), [&](V2 p) { return sdRing(p, o, 52, 1.5f); }, hex(0x3a3430, 0.5f));
    return c;
}

// The welcome menu's landscape: sky, sun, three rows of hills and a chain of marbles winding in front.
Canvas mainPage()
{
    const int w = 1280, h = 720;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.at(x, y) = mix(hex(0x5ab4f0), hex(0xfff2c8), clamp01(float(y) / 430));
    glow(c, V2(200, 120), 260, hex(0xfff6c0), 0.9f);
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(200, 120), 52); }, hex(0xfffbe8));
    Rng rng(99);
    for (int i = 0; i < 7; ++i) { // clouds
        const V2 p(rng.range(100, 1200), rng.range(60, 260));
        for (int k = 0; k < 5; ++k) {
            const V2 q = p + V2(float(k - 2) * 34, rng.range(-8, 8));
            const float r = rng.range(26, 40);
            fillShape(c, boxAround(c, q, r + 1), [&](V2 s) { return sdCircle(s, q, r); }, hex(0xffffff, 0.85f));
        }
    }
    const Rgba hills[3] = {hex(0x8fd06a), hex(0x5aa83a), hex(0x3a8a2a)};
    for (int layer = 0; layer < 3; ++layer) {
        const float base = 430 + float(layer) * 90;
        for (int x = 0; x < w; ++x) {
            const float top = base - 60 * std::sin(float(x) * 0.004f + float(layer) * 2.1f) -
                              25 * fbm(float(x) * 0.003f, float(layer), 0.5f, 3);
            for (int y = std::max(0, int(top)); y < h; ++y) {
                const float k = clamp01((float(y) - top) / 200);
                c.blend(x, y, shade(hills[layer], -0.25f * k), clamp01(float(y) - top + 0.5f));
            }
        }
    }
    // Marbles along a curve across the foreground, with room left for the buttons the menus put
    // at the bottom: Back in the middle and Help at the right.
    for (int i = 0; i < 22; ++i) {
        const float x = 30 + float(i) * 58;
        if (std::fabs(x - 640) < 140 || x > 1130) continue;
        const V2 p(x, 655 + 22 * std::sin(x * 0.006f + 1));
        Canvas m = marbleFrame(i % 7 + 1, (i * 7) % 48);
        c.drawImageTransformed(withShadow(m, V2(3, 5), 3, 0.4f), p, 1.0f);
    }
    return c;
}

Canvas titlePicture()
{
    const int w = 760, h = 270;
    Canvas c(w, h);
    TextStyle big = titleStyle(124);
    big.tracking = 2;
    drawText(c, "MARBLE", V2(380, 78), big, 720);
    TextStyle small = titleStyle(96);
    small.top = hex(0xb8f0ff), small.bottom = hex(0x2a8af0), small.outlineColour = hex(0x0c2a5a);
    small.tracking = 6;
    drawText(c, "CHAIN", V2(380, 196), small, 480);
    // Two marbles either side of the second word.
    for (int i = 0; i < 2; ++i) {
        Canvas m = marbleFrame(i ? 3 : 7, 3);
        c.drawImageTransformed(m, V2(i ? 670.f : 90.f, 196), 1.25f);
    }
    return c;
}

// A theme card: the world's floor with a sample track and marbles, its name on a ribbon and its
// footer ("World t") under the track.
Canvas card(int t, bool locked, const std::string& name, const std::string& footer)
{
    // Plain cards are 422 wide, centred on the screen, so that they cover the tap region from x 429;
    // the locked picture is 418 wide, centred where the lock goes (208, 153), and covers it as well.
    const int w = locked ? 418 : 422, h = 306;
    Canvas c(w, h);
    const float cx = float(w) / 2;
    const V2 o(cx, 153);
    const Theme& th = theme(t);
    Canvas ground = themeGround(t, w, h);
    // Sample track.
    std::vector<V2> track;
    for (int i = 0; i <= 60; ++i) {
        const float u = float(i) / 60;
        track.push_back(V2(cx - 178 + 356 * u, 160 + 60 * std::sin(u * 5.5f + float(t))));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = distPolyline(V2(float(x) + 0.5f, float(y) + 0.5f), track);
            Rgba& px = ground.at(x, y);
            if (d < 30) px = mix(px, hex(0x000000), 0.3f * (1 - d / 30));
            if (d < 24) px = mix(th.rimDark, th.rimLight, clamp01((24 - d) / 6));
            if (d < 18) px = mix(th.grooveDark, th.grooveLight, clamp01(1 - d / 18));
        }
    for (int i = 0; i < 6; ++i) {
        const float u = 0.12f + float(i) * 0.068f;
        const V2 p(cx - 178 + 356 * u, 160 + 60 * std::sin(u * 5.5f + float(t)));
        ground.drawImageTransformed(marbleFrame((i + t) % 7 + 1, i * 5), p, 0.62f);
    }
    const Mask frameMask = shapeMask(w, h, [&](V2 p) { return sdRoundBox(p, o, V2(cx - 8, 145), 26); });
    ground.clipTo(frameMask);
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o, V2(cx - 2, 151), 30); }, hex(0x3a1d05));
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, o, V2(cx - 5, 148), 28); }, LinearGradient{V2(0, 0), V2(0, 306), hex(0xffe08a), hex(0xb8701a)});
    c.drawImage(ground, 0, 0);
    // Ribbon with the world's name and number.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(cx, 258), V2(150, 30), 12); }, shade(th.accent, -0.5f));
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, V2(cx, 256), V2(146, 27), 10); },
              LinearGradient{V2(0, 230), V2(0, 284), shade(th.accent, 0.35f), th.accent});
    drawText(c, name, V2(cx, 256), labelStyle(38), 280);
    TextStyle num = titleStyle(30);
    drawText(c, footer, V2(cx, 36), num, 220);
    if (!locked) return c;
    // Locked: the same card in grey, darkened, with a padlock.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba& p = c.at(x, y);
            const float l = (0.3f * p.r + 0.59f * p.g + 0.11f * p.b) * 0.6f;
            p = {l, l, l, p.a};
        }
    drawLock(c, V2(cx, 140), 110);
    TextStyle lockText = labelStyle(30);
    drawText(c, "Locked", V2(cx, 210), lockText, 200);
    return c;
}

Canvas card(int t, bool locked) { return card(t, locked, theme(t).name, "World " + std::to_string(t)); }

// The bonus card of the theme selection's fifth page: the fourth world's floor (the bonus levels
// are played there) under a "Bonus" ribbon, with three lit stars beside it.
Canvas bonusCard()
{
    Canvas c = card(4, false, "Bonus", "Levels 41 - 48");
    for (int i = 0; i < 3; ++i) drawStar(c, V2(76.f + 135.f * float(i), 200.f - (i == 1 ? 14.f : 0.f)), i == 1 ? 30.f : 24.f, true);
    return c;
}

// The program's icon (256 x 256, for the desktop entry and the window): the turret on its base in a
// rounded tile, a chain of the seven colours curling round it towards a dark hole.
Canvas appIcon()
{
    const int s = 256;
    Canvas c(s, s);
    const V2 o(128, 128);
    auto tile = [&](V2 p) { return sdRoundBox(p, o, V2(122, 122), 44); };
    fillShape(c, fullBox(c), tile, RadialGradient{V2(96, 80), 210, hex(0x3fa0d8), hex(0x12285a)});
    fillShape(c, fullBox(c), [&](V2 p) { return std::fabs(tile(p) + 3) - 3; }, hex(0x081838, 0.6f));
    // The hole where the chain ends, then the chain from its tail to its head.
    const V2 hole = o + polar(90, -0.68f * kPi);
    glow(c, hole, 34, hex(0x000000), 0.8f);
    fillShape(c, boxAround(c, hole, 22), [&](V2 p) { return sdCircle(p, hole, 19); },
              RadialGradient{hole, 19, hex(0x000000), hex(0x2a1a0a)});
    for (int i = 0; i < 8; ++i) {
        const V2 p = o + polar(90, 0.85f * kPi - float(i) * 0.19f * kPi);
        c.drawImageTransformed(withShadow(marbleFrame(i % 7 + 1, i * 5), V2(2, 3), 2, 0.45f), p, 0.7f);
    }
    c.drawImageTransformed(shooterBase(), o, 0.62f);
    // The loaded ball in its mouth, turned towards the chain.
    Canvas body = shooterBody();
    body.drawImageTransformed(marbleFrame(3, 0), V2(75, 115 + 78), 0.9f);
    c.drawImageTransformed(body, o + V2(4, 2), 0.62f, -0.8f);
    return c;
}

} // namespace

bool writeLauncherIcons(const std::string& resDir)
{
    // The phone's launcher densities and their icon sizes (48 dp).
    const std::pair<const char*, int> densities[] = {{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};
    const Canvas icon = appIcon();
    Output out(resDir);
    for (const auto& [density, size] : densities) {
        // Drawn at four times the size, then box-filtered down: no bilinear shimmer at small sizes.
        Canvas big(size * 4, size * 4);
        big.drawImageTransformed(icon, V2(float(size * 2), float(size * 2)), float(size * 4) / float(icon.width()));
        out.png(std::string("mipmap-") + density + "/ic_launcher.png", big.downsampled(4));
    }
    return out.ok();
}

void addBackgroundJobs(std::vector<Job>& jobs)
{
    for (int t = 1; t <= 4; ++t) {
        jobs.push_back([t](Output& out) { out.jpg("jklmaps/jklmap" + std::to_string(t) + ".jpg", themeGround(t, 960, 540), 90); });
        jobs.push_back([t](Output& out) {
            const std::string sheet = "jklmap" + std::to_string(t) + "_coverbg";
            out.frame(sheet + ".plist", sheet + ".png", cover(t));
        });
        jobs.push_back([t](Output& out) {
            out.frame("jklthemebg.plist", "jklmodelbg" + std::to_string(t) + ".png", card(t, false));
            if (t > 1) out.frame("jklthemebg.plist", "jklmodelbg" + std::to_string(t) + "_lock.png", card(t, true));
        });
    }
    jobs.push_back([](Output& out) { out.frame("jklthemebg.plist", "jklmodelbg5.png", bonusCard()); });
    jobs.push_back([](Output& out) { out.frame("jklmainpage.plist", "jklmainpagebg.png", mainPage()); });
    jobs.push_back([](Output& out) {
        out.frame("jklmainpage.plist", "jkltitle.png", titlePicture());
        for (const char* k : {"jkldong1", "jkldong1_1", "jkldong2", "jkldong3", "jkldong4"})
            out.frame("jklgameplay.plist", std::string(k) + ".png", cave(k));
        out.frame("jklgameplay.plist", "ballshooter.png", shooterBody());
        out.frame("jklgameplay.plist", "ballshooterbg.png", shooterBase());
    });
    jobs.push_back([](Output& out) {
        const Canvas icon = appIcon();
        out.png("icon.png", icon);
        // The desktop's smaller sizes (installed under share/icons/hicolor): halved step by step,
        // each step the average of two by two pixels, so thin parts stay smooth.
        auto half = [](const Canvas& c) {
            Canvas h(c.width() / 2, c.height() / 2);
            h.drawImageTransformed(c, V2(float(h.width()) / 2, float(h.height()) / 2), 0.5f);
            return h;
        };
        Canvas threeQuarters(192, 192);
        threeQuarters.drawImageTransformed(icon, V2(96, 96), 0.75f);
        const Canvas i128 = half(icon), i64 = half(i128), i32 = half(i64), i16 = half(i32), i96 = half(threeQuarters);
        const std::pair<int, const Canvas*> sizes[] = {{128, &i128}, {64, &i64}, {48, nullptr}, {32, &i32}, {16, &i16}};
        for (const auto& [size, canvas] : sizes) out.png("icons/marble-chain-" + std::to_string(size) + ".png", canvas ? *canvas : half(i96));
    });
}

} // namespace gen
