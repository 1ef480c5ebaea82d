// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fCurFrame;
uniform int isToCropEfx;
uniform float iCropPosX;
uniform float dblColorGain;
uniform float dblWhiteLevel;
uniform float dblBrightness;
uniform float dblContrast;
uniform float dblBlackLevel;
uniform float dblLumalevel;
uniform float dblRlevel;
uniform float dblGlevel;
uniform float dblBlevel;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The split line is placed in the frame or field being drawn, so both fields agree.
    float u0 = uv.x;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 src = texture2D(source, uv);

    float gain = dblColorGain / max(dblWhiteLevel, 0.001);
    float black = 1.0 / max(1.0 - dblBlackLevel, 0.001);
    vec3 c = src.bgr;
    c = c * gain + dblBrightness;
    c = 0.5 + (c - 0.5) * (dblContrast + 1.0);
    c = clamp(c, 0.0, 1.0);
    c = 1.0 - (1.0 - c) * black;
    c += vec3(dblRlevel, dblGlevel, dblBlevel) - 1.0 + dblLumalevel;
    vec4 adjusted = vec4(c.bgr, src.a);

    bool apply = isToCropEfx == 0
        || (isToCropEfx == 1 && u0 > iCropPosX)
        || (isToCropEfx == 2 && u0 < iCropPosX);
    gl_FragColor = apply ? adjusted : src;
}
