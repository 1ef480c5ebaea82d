// Components arrive as B, G, R, A.
uniform sampler2D source;
uniform float fSoftness;
uniform float fBlend;
uniform float fCenterX;
uniform float fCenterY;
uniform float fRadius;
uniform float fAspect;
uniform float valColR;
uniform float valColG;
uniform float valColB;
uniform float isOrganic;
uniform float fCurFrame;

// 1 well inside the ellipse, 0 at and beyond its edge, a smooth step across the soft band; a
// softness of 0 is a hard edge. x is measured in the frame's or the field's own widths, so both
// fields show the ellipse of the frame. An aspect of 0 counts as the smallest positive one.
float Inside(vec2 uv)
{
    float sx = 1.0;
    float fs = 0.0;
    if (fCurFrame == 1.0) { sx = 2.0; fs = -0.25; }
    else if (fCurFrame == 2.0) { sx = 2.0; fs = 0.25; }
    float aspect = max(abs(fAspect), 1.0e-6);
    vec2 d = vec2((sx * (uv.x - 0.5 - fs) - fCenterX) * 1.77777777 / aspect, uv.y - 0.5 - fCenterY);
    float dist = length(d);
    if (fSoftness == 0.0) return dist < fRadius ? 1.0 : 0.0;
    float s = clamp((dist - fRadius) / -fSoftness, 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    if (fCurFrame == 1.0) uv.x = uv.x / 2.0;
    else if (fCurFrame == 2.0) uv.x = uv.x / 2.0 + 0.5;
    float inside = Inside(uv);
    vec3 base = texture2D(source, uv).rgb;
    vec3 tinted = vec3(valColB, valColG, valColR) * base;
    if (isOrganic == 0.0) {
        vec3 c = mix(mix(base, tinted, fBlend), base, inside);
        gl_FragColor = vec4(c, inside);
    } else {
        vec3 c = mix(tinted * base, base, inside);
        gl_FragColor = vec4(mix(base, c, fBlend), 1.0);
    }
}
