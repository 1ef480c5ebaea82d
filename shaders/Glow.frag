// One shader for every draw of the glow, switched by iCurStep: 0 horizontal and 1 vertical
// Gaussian blur, 2 scaled copy, 3 copy with alpha, 4 opaque copy.
uniform sampler2D tex;
uniform int iCurStep;
uniform float sigma;     // blur: Gaussian sigma in texels; copies: the weight
uniform float blurSize;  // one texel along the blur axis, texture units
uniform float blurX;
uniform float blurY;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 c = texture2D(tex, uv);
    if (iCurStep == 2) {
        gl_FragColor = vec4(c.rgb * sigma, sigma);
    } else if (iCurStep == 3) {
        gl_FragColor = vec4(c.rgb, sigma);
    } else if (iCurStep == 4) {
        gl_FragColor = vec4(c.rgb, 1.0);
    } else if (!(sigma > 0.001)) {
        // Below this every weight but the centre's is 0 (and at 0 none is defined): a copy.
        gl_FragColor = c;
    } else {
        // Incremental Gaussian: each weight is the last one times r, and r grows by r^2. The
        // normalising factor 1 / (sqrt(2 pi) sigma) cancels in sum / total, so the first weight
        // is taken as 1, which keeps tiny sigmas finite.
        vec2 d = vec2(blurX, blurY) * blurSize;
        float w = 1.0;
        float r = exp(-0.5 / (sigma * sigma));
        float r2 = r * r;
        vec4 sum = w * c;
        float total = w;
        w *= r;
        r *= r2;
        for (int i = 1; i <= 5; ++i) {
            sum += w * (texture2D(tex, uv - float(i) * d) + texture2D(tex, uv + float(i) * d));
            total += 2.0 * w;
            w *= r;
            r *= r2;
        }
        gl_FragColor = sum / total;
    }
}
