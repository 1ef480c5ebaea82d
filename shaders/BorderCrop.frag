// Crop margins become transparent; bands inside them take the border colour (styles 0, 1), the
// colour fading toward the crop line (2, 4 and above) or the picture fading there (3).
// Components arrive as B, G, R, A; the border colour is given in that order.
uniform sampler2D source;
uniform float fCurFrame;
uniform float iBordAlpha;
uniform float iBordColR;
uniform float iBordColG;
uniform float iBordColB;
uniform int iBordMode;
uniform float iDimBordX;
uniform float iDimBordY;
uniform float iDimBordX2;
uniform float iDimBordY2;
uniform float iCropX1;
uniform float iCropY1;
uniform float iCropX2;
uniform float iCropY2;

// The fade over the ramp length m, never below 0.02; a ramp of length 0 is a hard edge.
float ramp(float distance, float m)
{
    return m > 0.0 ? clamp(distance / m, 0.02, 1.0) : 1.0;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;  // the tests below use it as interpolated, per frame or field
    vec2 st = uv;
    if (fCurFrame == 1.0) st.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) st.x = uv.x / 2.0 + 0.5;
    vec4 b = vec4(iBordColR, iBordColG, iBordColB, iBordAlpha);
    vec4 c = texture2D(source, st);
    float u = uv.x;
    float v = uv.y;
    float xR = 1.0 - iCropX2;
    float yT = 1.0 - iCropY2;

    if (u < iCropX1 || u > xR || v < iCropY1 || v > yT) c = vec4(b.rgb, 0.0);

    float fx = 1.0;
    float fy = 1.0;
    // The ramp length always comes from the left and high-t sizes.
    float m = min(iDimBordX, iDimBordY);
    bool fades = iBordMode > 1;
    bool coloured = iBordMode != 3;
    if (u > iCropX1 && u < iCropX1 + iDimBordX && v > iCropY1 && v <= yT) {
        if (fades) fx = ramp(u - iCropX1, m);
        if (coloured) c = b;
    }
    if (u < xR && u > xR - iDimBordX2 && v > iCropY1 && v <= yT) {
        if (fades) fx = ramp(xR - u, m);
        if (coloured) c = b;
    }
    if (v > iCropY1 && v < iCropY1 + iDimBordY2 && u > iCropX1 && u <= xR) {
        if (fades) fy = ramp(v - iCropY1, m);
        if (coloured) c = b;
    }
    if (v < yT && v > yT - iDimBordY && u > iCropX1 && u <= xR) {
        if (fades) fy = ramp(yT - v, m);
        if (coloured) c = b;
    }
    gl_FragColor = vec4(c.rgb, c.a * fx * fy);
}
