#include "Sphere.h"

namespace gen {

Rgba shadeSphere(V3 n, Rgba albedo, const SphereLook& look)
{
    static const V3 light = V3(-0.4f, 0.52f, 0.75f).normalized();
    static const V3 window = V3(-0.36f, 0.46f, 0.81f).normalized();
    static const V3 bounceDir = V3(0.5f, -0.6f, 0.25f).normalized();
    const float diffuse = std::max(0.f, n.dot(light));
    const float rim = std::pow(1 - n.z, 2.2f);
    const float bounce = std::pow(std::max(0.f, n.dot(bounceDir)), 2.f);
    const float k = 0.2f + 0.92f * diffuse;
    Rgba c(albedo.r * k, albedo.g * k, albedo.b * k);
    c = mix(c, albedo * 0.25f, rim * look.rimDark);
    // Light thrown back from the ground on the shadow side.
    c.r += albedo.r * 0.35f * bounce, c.g += albedo.g * 0.35f * bounce, c.b += albedo.b * 0.35f * bounce;
    // Reflection of the light: a soft-edged window, a hot spot and a broad sheen.
    const V3 refl(2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1);
    const float facing = refl.dot(window);
    const float win = smoothstep(0.915f, 0.955f, facing) * look.gloss;
    const float hot = std::pow(std::max(0.f, facing), 400.f);
    const float broad = std::pow(std::max(0.f, refl.dot(light)), 5.f) * 0.2f;
    const float shine = std::min(1.f, 0.7f * win + hot + broad);
    const Rgba shineColour = mix(Rgba(1, 1, 1), shade(albedo, 0.4f), look.metal);
    c = mix(c, shineColour, shine);
    c = mix(c, Rgba(0.86f, 0.93f, 1.f), look.sheen * std::pow(1 - n.z, 4.f));
    // A thin dark edge keeps touching balls apart.
    c = mix(c, albedo * 0.12f, smoothstep(0.82f, 0.98f, 1 - n.z) * 0.7f);
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), 1};
}

} // namespace gen
