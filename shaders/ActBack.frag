// Nineteen procedural looks. F is the position inside the frame or field being drawn, R its size,
// k the horizontal scale of a field (0.5) and t the time in seconds.
uniform sampler2D source;
uniform float iType;
uniform float curTime;
uniform float iDimX;
uniform float iDimY;
uniform float shiftX;
uniform float scaleX;

const float PI = 3.1415926535897932384626433832795;

// Also for e0 > e1; a zero-width edge is a step at e0.
float sstep(float e0, float e1, float x)
{
    float s = e1 == e0 ? step(e0, x) : clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

vec3 sstep(float e0, float e1, vec3 x)
{
    return vec3(sstep(e0, e1, x.x), sstep(e0, e1, x.y), sstep(e0, e1, x.z));
}

float tri(float x) { return 2.0 * abs(2.0 * (x / 2.0 - floor(x / 2.0 + 0.5))) - 1.0; }
vec2 tri(vec2 x) { return 2.0 * abs(2.0 * (x / 2.0 - floor(x / 2.0 + 0.5))) - 1.0; }
vec4 tri(vec4 x) { return 2.0 * abs(2.0 * (x / 2.0 - floor(x / 2.0 + 0.5))) - 1.0; }

vec2 rot(vec2 v, float a) { return vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)); }

// atan(y, x) with the direction of (0, 0) taken as 0.
float atan2(float y, float x) { return x == 0.0 && y == 0.0 ? 0.0 : atan(y, x); }

float cell(float x, float y, float w, float rx)
{
    float n = 1.0 / sqrt(w * w + (1.0 - w) * (1.0 - w));
    float u = (x * w - y * (1.0 - w)) * n;
    float v = (x * (1.0 - w) + y * w) * n;
    float s = 0.00043 * rx;
    u = fract(u * s) - 0.5;
    v = fract(v * s) - 0.5;
    return 1.0 - sqrt(u * u + v * v) * sqrt(2.0);
}

float p1(float a) { return (cos(mod(a, 6.28318)) + 1.0) / 2.0 * 2.0 * 3.14159; }
float p2(float a) { return (sin(mod(a, 6.28318)) + 1.0) / 2.0 * 2.0 * 3.14159; }
float fold(float a)
{
    return clamp((a > 2.0 * 3.14159 ? 4.0 * 3.14159 - a : a) / (2.0 * 3.14159), 0.0, 1.0);
}

float h1(float x) { return fract(sin(x) * 4358.5453123); }
float h2(vec2 v) { return fract(sin(dot(v, vec2(12.9898, 78.233))) * 43758.5357); }
float box(vec2 p, vec2 b, float r) { return length(max(abs(p) - b, 0.0)) - r; }

float hash(float n) { return fract(sin(n) * 43758.5453); }
float noise(vec3 x)
{
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    float n = i.x + 57.0 * i.y + 113.0 * i.z;
    float r = mix(mix(mix(hash(n), hash(n + 1.0), f.x), mix(hash(n + 57.0), hash(n + 58.0), f.x), f.y),
                  mix(mix(hash(n + 113.0), hash(n + 114.0), f.x), mix(hash(n + 170.0), hash(n + 171.0), f.x), f.y),
                  f.z);
    return 2.0 * r - 1.0;
}
float fbm(vec3 p)
{
    mat3 m = mat3(0.00, 0.80, 0.60, -0.80, 0.36, -0.48, -0.60, -0.48, 0.64);
    float f = 0.5 * noise(p);
    p = m * p * 2.02;
    f += 0.25 * noise(p);
    p = m * p * 2.03;
    f += 0.125 * noise(p);
    return f;
}
vec4 colourNoise(vec2 p)
{
    vec2 q = 2.45 * p;
    return (vec4(fbm(vec3(q, 12.0)), fbm(vec3(q, 12.0 * 1.25)), fbm(vec3(q, 12.0 * 2.33)),
                 fbm(vec3(q, 12.0 * 3.66))) - 0.5) * 1.5;
}
vec2 turn(vec2 v, float a) { return rot(v, 3.14159 * a); }

float th(float x) { return clamp(x * (27.0 + x * x) / (27.0 + 9.0 * x * x), -1.0, 1.0); }

vec3 deform(vec2 p, float t)
{
    vec2 q = vec2(sin(1.1 * t + p.x), sin(1.2 * t + p.y));
    float e = sqrt(dot(q, q) + 1.0);
    vec2 c = vec2(sin(t) + p.x * e, sin(0.6 + 1.1 * t) + p.y * e);
    vec4 s = texture2D(source, 0.3 * c);
    return vec3(s.g, s.r, s.r);
}

void main()
{
    vec2 F = vec2(gl_FragCoord.x - shiftX, gl_FragCoord.y);
    vec2 R = vec2(iDimX, iDimY);
    float k = scaleX;
    float t = curTime * 0.001;
    vec2 tc = gl_TexCoord[0].st;
    // The looks that read the source at their scaled screen position read the second field's
    // own half in the second field.
    float field2U = shiftX > 0.0 ? 0.5 : 0.0;
    // Any other look number draws look 0.
    float look = iType >= 0.0 && iType <= 18.0 ? iType : 0.0;
    vec4 o = vec4(0.0, 0.0, 0.0, 1.0);

    if (look == 0.0) {
        vec2 P = F / R;
        float b = 0.15 - 0.11 * P.y;
        o = vec4((1.0 - P.x) * b / 0.3, P.x * b / 0.59, P.y, 1.0);
    } else if (look == 1.0) {
        vec2 uv = F / max(R.x, R.y) * 4.0 - 0.5;
        float r = length(uv);
        float a = atan2(uv.x, uv.y) / PI / 2.0 + 0.1 * sin(r + t);
        vec2 c = 150.0 * uv;
        o.x = r - 0.1 * sin(2.0 * PI * r + 4.0 * t) - 0.1 * sin(22.0 * PI * a + 4.0 * t)
            + 0.4 * sin(12.0 * PI * a + t) - 1.5 + cell(c.x, c.y, 0.12, R.x);
        o.y = r - 0.1 * sin(3.0 * PI * r + 5.0 * t) - 0.1 * sin(26.0 * PI * a + 5.0 * t)
            - 0.4 * sin(8.0 * PI * a - t) - 1.5 + cell(c.x, c.y, 0.34, R.x);
        o.z = r - 0.1 * sin(2.0 * PI * r + 8.0 * t) - 0.1 * sin(24.0 * PI * a + 6.0 * t)
            - 0.4 * sin(10.0 * PI * a) - 1.5 + cell(c.x, c.y, 0.69, R.x);
    } else if (look == 2.0) {
        vec2 uv = F / R;
        o.x = clamp(2.0 * uv.y - 1.0 + cos(uv.x + t), 0.0, 1.0);
        // The eighth power taken as the even power it is, negative bases included.
        float b = 1.0 - abs(2.0 * uv.y - cos(uv.x + 0.7 * t));
        b = b * b;
        b = b * b;
        o.y = b * b;
        float n = 0.1 * fract(36764.86437 * cos(35.7375 * F.x) + 0.5 + 0.5 * cos(t / 5.0));
        o.z = 0.2 * uv.y + n * n;
    } else if (look == 3.0) {
        vec3 A = mod(vec3(0.5, 0.4, 0.3) * t, 6.28318);
        vec3 g = vec3((sin(0.2 * t) + 1.0) / 2.0, (sin(0.29 * (t + 3.0)) + 1.0) / 2.0,
                      (sin(0.4 * (t + 1.5)) + 1.0) / 2.0);
        vec3 m = vec3(2.0, 3.0, 4.0);
        vec3 off = vec3(0.0, 0.8, 1.9);
        vec2 uv = F / R;
        float Y = uv.y / 0.0025 / 360.0 * 3.14159;
        float X = uv.x / 0.0015 / 360.0 * 3.14159;
        for (int c = 0; c < 3; ++c) {
            float i = p1(m[c] * A[c] + Y);
            float j = p2(p2(A[c] + off[c]) + Y);
            o[c] = fold(p2(i + X) + j) * g[c];
        }
    } else if (look == 4.0) {
        vec2 uv = F / R;
        vec2 d0 = vec2(-100.0, -100.0) - uv;
        vec2 d1 = vec2(-100.0, 500.0) - uv;
        vec2 d2 = vec2(500.0, -500.0) - uv;
        float w = sin(dot(d0, d0) / 300.0 + t) + sin(dot(d1, d1) / 300.0 + t) + sin(dot(d2, d2) / 300.0 + t);
        o = vec4(0.5 + 0.5 * sin(w), 0.5 + 0.5 * cos(w), 0.5 + 0.5 * sin(t), 1.0);
    } else if (look == 5.0) {
        vec2 uv = F / R - 0.5;
        float aspect = R.x / R.y;
        vec3 base = uv.x > 0.0 ? vec3(0.0, 0.3, 0.6) : vec3(0.6, 0.0, 0.3);
        vec3 colour = 0.35 * base * 0.5 * (0.9 - cos(8.0 * uv.x));
        uv.x = uv.x * aspect * k;
        for (int i = 0; i < 70; ++i) {
            float fi = float(i);
            float z = 1.0 - 0.7 * h1(1.4333 * fi);
            float T = t * z * 0.7 + 1.23753 * fi;
            float n = floor(T);
            vec2 pos = vec2(0.6 * aspect * (h1(n) - 0.5), sign(uv.x) * 1.6 * (0.5 - fract(T)));
            pos.x = pos.x * k + 0.24 * sign(pos.x * k);
            if (abs(pos.x) < 0.1) pos.x += 1.0;
            vec2 size = 1.8 * z * vec2(0.04, 0.04 + 0.1 * h1(n + 0.2));
            float b = box(uv - pos, size, 0.01);
            float dust = z * sstep(0.22, 0.0, b) * 0.35 * 0.5;
            float block = 0.2 * z * sstep(0.002, 0.0, b);
            float shine = 0.6 * z * 0.35 * sstep(-0.002, b, 0.007);
            colour += dust * base + block * z + shine;
        }
        colour -= 0.04 * h2(uv);
        o = vec4(colour, 1.0);
    } else if (look == 6.0) {
        float time = (t + 29.0) * 60.0;
        float u = time * 0.005;
        vec2 uv = 2.0 * F / R - 1.0;
        uv.x = uv.x * R.x / R.y + 0.5 * sin(u);
        uv.x = uv.x * k;
        float si = sin(u + 2.17);
        float co = cos(u);
        uv = vec2(uv.x * co + uv.y * si, -uv.x * si + uv.y * co);
        vec3 start = vec3(0.25, 0.25 + 0.4 * sin(0.001 * time), 0.0008 * floor(time));
        float s = 0.0;
        float v = 0.0;
        vec3 colour = vec3(0.0);
        for (int r = 0; r < 100; ++r) {
            vec3 p = start + s * vec3(uv, 0.143);
            p.z = mod(p.z, 2.0);
            for (int i = 0; i < 10; ++i) p = abs(2.04 * p) / dot(p, p) - 0.75;
            v += length(p * p) * sstep(0.0, 0.5, 0.9 - s) * 0.002;
            colour += vec3(0.8 * v, 1.1 - 0.5 * s, 0.7 + 0.5 * v) * v * 0.013;
            s += 0.01;
        }
        o = vec4(colour, 1.0);
    } else if (look == 7.0) {
        vec2 p = (2.0 * F / R - 1.0) * vec2(R.x / R.y, 1.0);
        p.x = p.x * k;
        // The centre is infinitely far down the tunnel: black.
        vec2 c = vec2(atan2(p.x / k, p.y) / 3.1416, 1.0 / max(length(p), 1e-6));
        o = vec4(texture2D(source, c * vec2(2.0, 1.0) + t * vec2(0.1, 1.0)).rgb / (c.y + 0.5), 1.0);
    } else if (look == 8.0) {
        vec2 q = F / R;
        q.x = q.x * k;
        vec2 pos = 2.0 * q - 1.0;
        pos.x = pos.x * R.x / R.y;
        pos = pos * (1.0 + 0.15 * sin(0.05 * t + length(pos)));
        pos = turn(pos, sin(0.05 * t));
        pos = 0.8 * pos;
        vec2 g = tri(1.5 * 3.14159 * pos);
        vec4 circles = vec4(0.3 - tri(length(g)));
        vec4 pattern = abs(tri(colourNoise(turn(pos + 0.005 * t, 0.1 * t))));
        vec4 c = tri(min(circles, pattern));
        c = (c + 1.0) * 0.5;
        o = vec4(c.y, c.z, c.w, 1.0);
    } else if (look == 9.0) {
        vec2 p = -1.0 + 2.0 * F / R.y;
        float a = 0.1 * t;
        p = vec2(cos(a) * p.x + sin(a) * p.y, -sin(a) * p.x + cos(a) * p.y);
        // The horizon is infinitely far: black.
        float depth = max(abs(p.y), 1e-6);
        vec2 uv = vec2(p.x * k, 1.0) / depth + t;
        o = vec4(texture2D(source, 0.2 * uv).rgb * abs(p.y), 1.0);
    } else if (look == 10.0) {
        vec2 p = 2.0 * F / R - 1.0;
        vec2 s = p;
        vec2 d = -p / 240.0;
        float w = 1.0;
        vec3 total = vec3(0.0);
        for (int i = 0; i < 40; ++i) {
            total += w * sstep(0.0, 1.0, deform(s, t));
            w = 0.99 * w;
            s += d;
        }
        o = vec4(3.0 * total / 40.0, 1.0);
    } else if (look == 11.0) {
        const float TAU = 6.28318530718;
        vec2 p = 2.0 * (0.5 * R - F) / R.x;
        p.x = p.x * k;
        float turn1 = (atan2(p.y, p.x) + PI) / TAU;
        float radius = length(p);
        turn1 = turn1 + 0.04 * TAU * t;
        float sub = mod(2.0 * turn1, 2.0);
        sub += 0.1 * sin(3.0 * t) * sin(50.0 * (pow(radius, 0.1) - 0.4 * t));
        float a = float(int(mod(5.0 * sub, 5.0)));
        // At the centre the rings crowd without end; the colour is scaled to black there anyway.
        float b = float(int(1.5 / max(pow(0.5 * radius, 0.6), 1e-6) + 5.0 * t));
        int index = int(mod(a + b, 5.0));
        vec3 colour = index == 0 ? vec3(1.0, 1.0, 1.0)
                    : index == 1 ? vec3(0.0, 0.0, 0.0)
                    : index == 2 ? vec3(1.0, 0.0, 0.0)
                    : index == 3 ? vec3(1.0, 0.5, 0.0)
                    : vec3(1.0, 1.0, 0.0);
        o = vec4(colour * sqrt(radius), 1.0);
    } else if (look == 12.0) {
        vec2 uv = F;
        uv.x = uv.x * k;
        vec2 at = floor(uv / 8.0) * 8.0 / R;
        vec3 c = texture2D(source, vec2(at.x + field2U, at.y)).rgb;
        float grey = (c.r + c.b) / 2.0;
        float n = 65536.0;
        if (grey > 0.2) n = 65600.0;
        if (grey > 0.3) n = 332772.0;
        if (grey > 0.4) n = 15255086.0;
        if (grey > 0.5) n = 23385164.0;
        if (grey > 0.6) n = 15252014.0;
        if (grey > 0.7) n = 13199452.0;
        if (grey > 0.8) n = 11512810.0;
        vec2 p = mod(uv / 4.0, 2.0) - 1.0;
        vec2 g = floor(p * vec2(4.0, -4.0) + 2.5);
        float lit = 0.0;
        if (g.x >= 0.0 && g.x <= 4.0 && g.y >= 0.0 && g.y <= 4.0) {
            lit = mod(floor(n / exp2(g.x + 5.0 * g.y)), 2.0) == 1.0 ? 1.0 : 0.0;
        }
        o = vec4(c * lit, 1.0);
    } else if (look == 13.0) {
        float cells = 60.0 / k;
        vec2 scale = vec2(cells, cells * R.y / R.x);
        float w = 0.3;
        vec2 uv = F / R;
        uv.x = uv.x * k;
        vec2 pos = fract(uv * scale);
        vec2 corner = floor(uv * scale) / scale;
        vec3 sx = texture2D(source, vec2(corner.x + field2U, uv.y)).rgb;
        vec3 sy = texture2D(source, vec2(uv.x + field2U, corner.y)).rgb;
        float xb = (sx.r + sx.g + sx.b) / 3.0;
        float yb = (sy.r + sy.g + sy.b) / 3.0;
        float lit = abs(pos.y - w / 2.0 - (1.0 - w) * yb) < w / 2.0
                 || abs(pos.x - w / 2.0 - (1.0 - w) * xb) < w / 2.0 ? 1.0 : 0.0;
        float m = (xb + yb) / 2.0;
        o = vec4(0.0, lit * m + (1.0 - lit) * 0.3 * m, 0.0, 1.0);
    } else if (look == 14.0) {
        float cx = F.x / 3.0 * k;
        float cy = (F.y + 4.5 * mod(floor(cx), 2.0)) / 9.0;
        vec2 i = floor(vec2(cx, cy));
        vec2 f = fract(vec2(cx, cy));
        vec3 mask = vec3(step(1.5, mod(i.x, 3.0)), step(1.5, mod(1.0 + i.x, 3.0)), step(1.5, mod(2.0 + i.x, 3.0)));
        vec2 at = 3.0 * i * vec2(1.0, 3.0) / R;
        vec3 img = texture2D(source, vec2(at.x + field2U, at.y)).rgb;
        vec3 c = mask * dot(mask, img);
        c = c * step(abs(f.x - 0.5), 0.4) * step(abs(f.y - 0.5), 0.4) * 1.2;
        o = vec4(c, 1.0);
    } else if (look == 15.0) {
        vec2 uv = F / R;
        uv.x = uv.x * k;
        float vignette = sstep(0.1, 1.0, 1.0 - length(uv - vec2(0.5, 0.5)));
        vec4 c = texture2D(source, vec2(uv.x + field2U, uv.y));
        float l = dot(c.rgb, vec3(0.85, 0.30, 0.10));
        c.rgb = vec3(0.0, l, 0.0);
        c += 0.1 * sin(2.0 * uv.y * R.y);
        c += 0.005 * sin(16.0 * t);
        o = c * vignette;
    } else if (look == 16.0) {
        float t2 = curTime * 0.002;
        vec2 p = (2.0 * F - R) / R.y;
        p.x = p.x * k;
        float angle = atan2(p.y, p.x);
        float f = sstep(-1.5, 1.5, sin(15.0 * angle + t2));
        vec3 rays = vec3(0.4) * (1.0 - f) + vec3(0.8) * f;
        o = texture2D(source, tc) * 0.3 + vec4(rays, 1.0) * 0.7;
    } else if (look == 17.0) {
        float m = 0.5 + 0.5 * th(7.0 * sin(t / 9.123 + 1.2));
        vec2 uv = (F - 0.5 * R) / R.y * 2.0;
        uv.x = uv.x * k;
        vec3 dir = normalize(vec3(uv, 0.9 + 0.2 * m - 0.4 * length(uv)));
        float T = t - 2.0;
        vec3 pos = vec3((1.0 - 0.5 * m) * sin(T / 2.0), (0.3 - 0.2 * m) * cos(T / 2.0),
                        (0.3 + 2.0 * m) * (-1.0 + sin(T / 4.13)));
        pos.xy = pos.xy * (1.5 + sin(T / 3.47) - 0.5 * pos.z);
        dir.yz = rot(dir.yz, -1.4 + m + (1.0 - 0.6 * m) * (-0.5 + 0.5 * sin(T / 4.13 + 2.0 + sin(T / 1.75))));
        dir.xy = rot(dir.xy, sin(T / 2.0) + 0.2 * sin(T + sin(T / 3.0)));
        vec4 c = vec4(0.0, 0.0, 0.0, 1.0);
        float d0 = 0.0;
        float plane = 6.0;
        vec3 param = vec3(1.0, 0.5, 1.0) * (1.0 - m) + vec3(0.51, 0.5, 1.0 + 0.1 * m) * m;
        for (int s = 0; s < 50; ++s) {
            vec4 p = vec4(pos + d0 * dir, 1.0);
            float d = 10.0;
            plane = 6.0;
            vec3 acc = vec3(0.0);
            for (int i = 0; i < 6; ++i) {
                p = abs(p) / dot(p.xyz, p.xyz);
                d = min(d, ((p.x + p.y + p.z) * (1.0 - m) + length(p.xy) * m) / p.w);
                if (i == 2) plane = min(plane, p.z / p.w);
                acc += p.xyz / (4.0 + p.w);
                p.xyz -= param - 100.0 * c.x * m * (1.0 - m);
            }
            d += 0.03 * (1.0 - m) * sstep(0.1, 0.0, d0);
            if (d <= 0.0) break;
            c.w = min(c.w, d);
            for (int i = 0; i < 3; ++i) {
                p = abs(p) / dot(p.xyz, p.xyz);
                acc += p.xyz / (4.0 + p.w);
                p.xyz -= param;
            }
            c.xyz += acc / 4000.0 + p.xyz / 40000.0;
            d0 += min(0.1, d * d * (1.0 - m) + d * m);
        }
        vec3 colour = (c.xyz / c.w * (2.1 - 2.0 * m) / (1.0 + 0.2 * d0)) * (1.0 - m)
                    + (m - 0.001 / c.w - (1.0 - 0.8 * m) * vec3(0.1, 0.2, 0.4) / (1.0 + plane)) * m;
        o = vec4(colour, 1.0);
    } else {
        vec2 a = F / R - 0.5;
        vec2 b = a;
        a.x = a.x * R.x / R.y;
        a = a * dot(a, a) * 0.4 + 0.6 * a;
        vec2 b0 = b;
        b = b * dot(b, b) * 0.4 + 0.6 * b;
        float vignette = (1.0 - abs(b.x)) * (1.0 - abs(b.y)) / (1.0 + dot(b0, b0));
        vignette = 2.0 * vignette * vignette;
        vignette = vignette * max(0.0, 1.0 - 2.75 * max(abs(b.x), abs(b.y)));
        vignette = pow(vignette, 0.25);
        a += 0.5;
        vec4 c = texture2D(source, tc);
        float v = abs(sin(270.0 * a.x + 3.0 * t)) + abs(sin(380.0 * a.x + 1.1 * t));
        v = v * abs(sin(300.0 * a.x + 1.8 * t));
        v = 0.1 * v + 0.45 - 0.1;
        c = v > 0.5 ? 1.0 - (1.0 - 2.0 * (v - 0.5)) * (1.0 - c) : 2.0 * v * c;
        o = c * vignette;
    }
    gl_FragColor = o;
}
