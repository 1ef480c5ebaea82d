// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fCurFrame;
uniform float fColorTemp;
uniform float fBlend;
uniform int isToCropEfx;
uniform float iCropPosX;

// The colour of black-body light, from a fit over 1000 K to 40000 K in hundreds of kelvin.
vec3 LightColour(float kelvin)
{
    float t = clamp(kelvin, 1000.0, 40000.0) / 100.0;
    vec3 c;
    if (t <= 66.0) {
        c.r = 1.0;
        c.g = clamp(0.39008157876901960784 * log(t) - 0.63184144378862745098, 0.0, 1.0);
    } else {
        c.r = clamp(1.29293618606274509804 * pow(t - 60.0, -0.1332047592), 0.0, 1.0);
        c.g = clamp(1.12989086089529411765 * pow(t - 60.0, -0.0755148492), 0.0, 1.0);
    }
    if (t >= 66.0) c.b = 1.0;
    else if (t <= 19.0) c.b = 0.0;
    else c.b = clamp(0.54320678911019607843 * log(t - 10.0) - 1.19625408914, 0.0, 1.0);
    return c;
}

// Hue, saturation and lightness; the small epsilon keeps grey, black and white defined.
vec3 Hsl(vec3 c)
{
    float e = 1.0e-10;
    vec4 k = c.g < c.b ? vec4(c.b, c.g, -1.0, 2.0 / 3.0) : vec4(c.g, c.b, 0.0, -1.0 / 3.0);
    vec4 q = c.r < k.x ? vec4(k.x, k.y, k.w, c.r) : vec4(c.r, k.y, k.z, k.x);
    float m = q.x - min(q.w, q.y);
    float h = abs((q.w - q.y) / (6.0 * m + e) + q.z);
    float l = q.x - m / 2.0;
    float s = m / (1.0 - abs(2.0 * l - 1.0) + e);
    return vec3(h, s, l);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The split line is placed in the frame or field being drawn, so both fields agree.
    float u0 = uv.x;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 src = texture2D(source, uv);

    vec3 image = src.bgr;
    float lightness = (max(image.r, max(image.g, image.b)) + min(image.r, min(image.g, image.b))) / 2.0;
    float strength = clamp(2.0 * fBlend + 0.01, 0.0, 1.0);
    float kelvin = 1000.0 + (40000.0 - 1000.0) * (1.0 - fColorTemp);
    vec3 blended = image + (image * LightColour(kelvin) - image) * strength;

    // The tinted hue and saturation at the source's own lightness.
    vec3 hsl = Hsl(blended);
    vec3 hue = clamp(vec3(abs(6.0 * hsl.x - 3.0) - 1.0,
                          2.0 - abs(6.0 * hsl.x - 2.0),
                          2.0 - abs(6.0 * hsl.x - 4.0)), 0.0, 1.0);
    float chroma = (1.0 - abs(2.0 * lightness - 1.0)) * hsl.y;
    vec3 kept = (hue - 0.5) * chroma + lightness;
    // 0.75: how much of the source lightness is preserved.
    vec3 result = blended + (kept - blended) * 0.75;

    bool apply = isToCropEfx == 0
        || (isToCropEfx == 1 && u0 > iCropPosX)
        || (isToCropEfx == 2 && u0 < iCropPosX);
    gl_FragColor = apply ? vec4(result.bgr, 1.0) : src;
}
