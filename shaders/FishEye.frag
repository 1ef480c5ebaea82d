// Distances are in texture units, so the lens follows the picture's proportions.
uniform sampler2D source;
uniform float iAmount;
uniform float curTime;
uniform float iCurFrame;

const float PI = 3.141592;
// At amount 104 bind * power reaches pi / 2 and the fish-eye's tangent is infinite; larger amounts
// draw the lens of this one.
const float MAX_AMOUNT = 103.9;

void main()
{
    vec2 p = gl_TexCoord[0].st;
    float distortion = min(iAmount, MAX_AMOUNT) / 130.0 - 0.3;
    vec2 m = vec2(0.5, 0.5);
    vec2 d = p - m;
    float r = length(d);
    float power = (2.0 * PI / (2.0 * length(m))) * (0.5 / (1.0 - distortion) - 0.5);
    float bind = power > 0.0 ? length(m) : 0.5;

    vec2 q = p;
    // The exact centre has no direction and stays where it is.
    if (r > 0.0) {
        vec2 dir = d / r;
        if (power > 0.0) q = m + dir * tan(r * power) * bind / tan(bind * power);
        else if (power < 0.0) q = m + dir * atan(r * -power * 10.0) * bind / atan(-power * bind * 10.0);
    }
    if (iCurFrame == 1.0) q.x = q.x / 2.0;
    else if (iCurFrame == 2.0) q.x = q.x / 2.0 + 0.5;
    gl_FragColor = vec4(texture2D(source, q).rgb, 1.0);
}
