/*
 * Paints a test picture by arithmetic alone. Each pixel centre becomes a fraction of the width and
 * height, and an ordered chain of tests on those fractions picks its region. The first match wins,
 * and the hue sweep with its disc fills what no test claims. The caption is drawn after the loop,
 * which would otherwise paint over it.
 */
#include "tools/fx/Sample.h"

#include "tools/fx/Font.h"

#include <algorithm>
#include <cmath>

namespace tessaro::fx {
namespace {

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Hue in turns, saturation and value in 0..1.
Rgba Hsv(double h, double s, double v) {
    // Offsets that place red, green and blue around the six hue sectors. At h = 0, t is 5, 3 and
    // 1, so the clamped factors are 0, 1 and 1: red keeps v while green and blue drop to v * (1 -
    // s).
    const double k[3] = {5.0, 3.0, 1.0};
    Rgba out{0, 0, 0, 255};
    for (int i = 0; i < 3; ++i) {
        const double t = std::fmod(k[i] + h * 6.0, 6.0);
        out[static_cast<std::size_t>(i)] = Byte(v - v * s * std::clamp(std::min(t, 4.0 - t), 0.0, 1.0));
    }
    return out;
}

}  // namespace

Image MakeSample(int width, int height) {
    Image image(width, height);
    const double w = width, h = height;
    const double discX = 0.72 * w, discY = 0.38 * h, discR = 0.2 * h;
    // At least 2, since a height below 45 would otherwise give 0 and a division by zero in the
    // checks; 1080 rows give squares of 24 pixels.
    const int check = std::max(2, height / 45);
    static const Rgba kBars[8] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
                                  {255, 0, 255, 255},   {255, 0, 0, 255},   {0, 0, 255, 255},   {0, 0, 0, 255}};
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / h;
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / w;
            Rgba c;
            if (v >= 0.9) {
                c = kBars[std::min(7, static_cast<int>(u * 8))];
            } else if (v >= 0.78) {
                const std::uint8_t g = Byte(u);
                c = {g, g, g, 255};
            } else if (u >= 0.05 && u < 0.3 && v >= 0.1 && v < 0.5) {
                const std::uint8_t g = ((x / check + y / check) % 2) ? 235 : 20;
                c = {g, g, g, 255};
            } else if (u >= 0.36 && u < 0.5 && v >= 0.1 && v < 0.4) {
                // A green-screen patch for the keys.
                c = {0, 255, 0, 255};
            } else if (u >= 0.86 && v < 0.3) {
                // A transparent corner for the alpha effects and the drop shadow.
                c = Hsv(u, 0.75, 0.95);
                c[3] = 0;
            } else {
                c = Hsv(u, 0.75, 0.95 - 0.4 * v / 0.78);
                // A white disc with a soft rim, for keys, blurs and glows.
                const double d = std::hypot(x + 0.5 - discX, y + 0.5 - discY);
                // Zero at the rim, rising to 0.9 once d falls to 0.85 * discR; for 1000 rows discR
                // is 200 and the ramp 30 pixels wide.
                const double a = std::clamp((discR - d) / (0.15 * discR), 0.0, 1.0) * 0.9;
                for (std::size_t i = 0; i < 3; ++i) c[i] = Byte((c[i] / 255.0) * (1 - a) + a);
            }
            std::copy(c.begin(), c.end(), image.At(x, y));
        }
    }
    const int scale = std::max(1, height / 50);
    DrawText(image, width / 20, static_cast<int>(0.6 * h), "tessaro", scale, {20, 20, 40, 255}, width);
    return image;
}

}  // namespace tessaro::fx
