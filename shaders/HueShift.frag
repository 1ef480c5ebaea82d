// Works on the first three components as they stand (B, G, R for memory pictures).
uniform sampler2D source;
uniform float fCurFrame;
uniform int isToCropEfx;
uniform float iCropPosX;
uniform float fShift;
uniform float fLuma;
uniform float fSaturation;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    // The split line is placed in the frame or field being drawn, so both fields agree.
    float u0 = uv.x;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 src = texture2D(source, uv);

    // The unit grey axis, 1 / sqrt(3) per component.
    vec3 grey = vec3(0.57735);
    vec3 p = src.rgb;
    vec3 onAxis = grey * dot(grey, p);
    vec3 across = (p - onAxis) * fSaturation;
    vec3 turned = cross(grey, across);
    // 6.2832 stands for 2 pi: fShift is in turns.
    float angle = 6.2832 * fShift;
    vec3 shifted = across * cos(angle) + turned * sin(angle) + onAxis + (fLuma - 1.0);

    // This effect keeps the source on the named side of the split.
    bool keep = (isToCropEfx == 1 && u0 > iCropPosX) || (isToCropEfx == 2 && u0 < iCropPosX);
    gl_FragColor = keep ? src : vec4(shifted, 1.0);
}
