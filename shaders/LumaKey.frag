// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fLuma;
uniform float softness;
uniform float isInvert;
uniform float fCurFrame;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec4 c = texture2D(source, uv);

    float y = 0.29 * c.b + 0.6 * c.g + 0.11 * c.r;
    if (isInvert == 1.0) y = 1.0 - y;
    float e0 = max(fLuma - softness / 2.0, 0.0);
    float e1 = min(fLuma + softness / 2.0, 1.0);
    // Equal or reversed edges (softness 0) key with a hard threshold at fLuma.
    float k = e1 > e0 ? smoothstep(e0, e1, y) : step(fLuma, y);

    if (isInvert == 2.0) gl_FragColor = (2.0 - k) * vec4(c.rgb, 1.0);
    else gl_FragColor = k * vec4(c.rgb, k);
}
