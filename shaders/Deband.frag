// Breaks up banding with a small dither that depends on the pixel's position and the time; one
// value per component from three divisors.
uniform sampler2D source;
uniform float iAmount;  // amplitude in 8-bit steps
uniform float curTime;
uniform float iDimX;
uniform float iDimY;

void main()
{
    vec2 xy = gl_FragCoord.xy;
    vec4 p = texture2D(source, xy / vec2(iDimX, iDimY));
    float tau = 0.05 * curTime;
    float q = 171.0 * (xy.x + tau) + 231.0 * (xy.y + tau);
    vec3 d = fract(vec3(q / 103.0, q / 71.0, q / 97.0)) - 0.5;
    gl_FragColor = vec4(p.xyz + d * iAmount / 255.0, p.w + 1.0);
}
