// The soft focus's text with the spiral's directions given: spiralAt[i] = sqrt(i / 200)
// (cos a, sin a), a = i times the golden angle. Works on the first three components as they
// stand.
uniform sampler2D source;
uniform float fSize;
uniform float fValue;
uniform float fBlend;
uniform float fCurFrame;
uniform vec2 spiralAt[200];

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    vec3 o = texture2D(source, uv).rgb;

    // 200 samples on a golden-angle spiral; fSize 1 reaches 0.03 of the texture. The sum starts
    // at 0.5, so the blur carries an offset of 0.0025.
    float radius = 0.03 * fSize;
    vec3 sum = vec3(0.5);
    for (int i = 0; i < 200; ++i) {
        sum += texture2D(source, uv + radius * spiralAt[i]).rgb;
    }
    vec3 b = sum / 200.0;

    vec3 below = 2.0 * o * b;
    vec3 above = 1.0 - 2.0 * (1.0 - o) * (1.0 - b);
    vec3 overlay = mix(above, below, vec3(lessThan(b, vec3(0.5))));
    gl_FragColor = vec4(o + (overlay - o) * fValue, 1.0);
}
