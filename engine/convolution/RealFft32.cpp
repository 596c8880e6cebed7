#include "engine/convolution/RealFft32.h"

#include "engine/simd/Float4.h"

// The 32 samples are read as eight vectors v[j] = x[4j ... 4j + 3], so lane l of
// v[j] is x[4j + l], and with k = k1 + 8 k2:
//
//   X[k] = sum over l of W4^(l k2) W32^(l k1) A_l[k1],   A_l[k1] = sum over j of x[4j + l] W8^(j k1)
//
// (Wn = e^(-2 pi i / n)). The eight-point transforms A run down the lanes, one
// per lane; after the twiddles W32^(l k1) a transposition turns lanes into
// vectors for the four-point transforms over l. Only k2 = 0 and 1 are needed;
// A_l[8 - k1] = conj (A_l[k1]) gives k1 = 5 ... 7. Transposing k1 = 4, 7, 6, 5
// together lines bins 8 - k1 and 16 - k1 up with bins k1 and k1 + 8 of the
// first group, which is what the inverse wants.
namespace
{
constexpr float cosines[9] { 1.0f,          0.98078528f, 0.92387953f, 0.83146961f, 0.70710678f,
                             0.55557023f, 0.38268343f, 0.19509032f, 0.0f };

/** cos (2 pi n / 32) for any integer n. */
constexpr float cosine (int n)
{
    n = ((n % 32) + 32) % 32;

    if (n <= 8)
        return cosines[n];
    if (n <= 16)
        return -cosines[16 - n];
    if (n <= 24)
        return -cosines[n - 16];
    return cosines[32 - n];
}

/** sin (2 pi n / 32). */
constexpr float sine (int n) { return cosine (8 - n); }

/** Per lane l, W32^(sign l k) times scale, for k = 0 ... 7. */
struct Twiddles
{
    alignas (16) float re[8][4];
    alignas (16) float im[8][4];
};

constexpr Twiddles makeTwiddles (int sign, float scale)
{
    Twiddles t {};

    for (int k = 0; k < 8; ++k)
    {
        for (int l = 0; l < 4; ++l)
        {
            t.re[k][l] = scale * cosine (l * k);
            t.im[k][l] = -static_cast<float> (sign) * scale * sine (l * k);
        }
    }

    return t;
}

constexpr Twiddles forwardTwiddles = makeTwiddles (1, 1.0f);
// The factor 2 is the weight of each bin 1 ... 15 in a real signal's inverse.
constexpr Twiddles inverseTwiddles = makeTwiddles (-1, 2.0f);

constexpr float halfRoot2 = 0.70710678f;
constexpr float root2 = 1.41421356f;

struct Complex4
{
    Float4 re, im;
};

Float4 twiddleRe (const Twiddles& t, int k) noexcept { return Float4::load (t.re[k]); }
Float4 twiddleIm (const Twiddles& t, int k) noexcept { return Float4::load (t.im[k]); }

/** w a for the twiddle w of row k. */
Complex4 rotate (const Twiddles& t, int k, Float4 re, Float4 im) noexcept
{
    const auto wr = twiddleRe (t, k);
    const auto wi = twiddleIm (t, k);
    return { wr * re - wi * im, wr * im + wi * re };
}
} // namespace

void RealFft32::forward (const float* time, Spectrum& spectrum) noexcept
{
    Float4 v[8];

    for (int j = 0; j < 8; ++j)
        v[j] = Float4::load (time + 4 * j);

    // Eight-point transforms down the lanes.
    const auto s04 = v[0] + v[4], d04 = v[0] - v[4];
    const auto s26 = v[2] + v[6], d26 = v[2] - v[6];
    const auto s15 = v[1] + v[5], d15 = v[1] - v[5];
    const auto s37 = v[3] + v[7], d37 = v[3] - v[7];
    const auto e0 = s04 + s26, e2 = s04 - s26;
    const auto o0 = s15 + s37;
    const auto h = Float4::broadcast (halfRoot2);
    const auto t1 = h * (d15 - d37);
    const auto t2 = h * (d15 + d37);

    const auto a0 = e0 + o0;
    const auto a4 = e0 - o0;
    const Complex4 a2 { e2, s37 - s15 };
    const auto a1Re = d04 + t1;
    const auto a1ImNegated = d26 + t2;
    const Complex4 a3 { d04 - t1, d26 - t2 };

    // Twiddles; rows 5 ... 7 rotate the conjugates of rows 3 ... 1.
    const auto& w = forwardTwiddles;
    const Complex4 b1 { twiddleRe (w, 1) * a1Re + twiddleIm (w, 1) * a1ImNegated,
                        twiddleIm (w, 1) * a1Re - twiddleRe (w, 1) * a1ImNegated };
    const auto b2 = rotate (w, 2, a2.re, a2.im);
    const auto b3 = rotate (w, 3, a3.re, a3.im);
    const Complex4 b4 { twiddleRe (w, 4) * a4, twiddleIm (w, 4) * a4 };
    const Complex4 b5 { twiddleRe (w, 5) * a3.re + twiddleIm (w, 5) * a3.im,
                        twiddleIm (w, 5) * a3.re - twiddleRe (w, 5) * a3.im };
    const Complex4 b6 { twiddleRe (w, 6) * a2.re + twiddleIm (w, 6) * a2.im,
                        twiddleIm (w, 6) * a2.re - twiddleRe (w, 6) * a2.im };
    const Complex4 b7 { twiddleRe (w, 7) * a1Re - twiddleIm (w, 7) * a1ImNegated,
                        twiddleRe (w, 7) * a1ImNegated + twiddleIm (w, 7) * a1Re };

    // Four-point transforms over the lanes, for bins k1 and k1 + 8.
    const auto finish = [&spectrum] (Complex4 r0, Complex4 r1, Complex4 r2, Complex4 r3, int slot)
    {
        Float4::transpose (r0.re, r1.re, r2.re, r3.re);
        Float4::transpose (r0.im, r1.im, r2.im, r3.im);

        const Complex4 p02 { r0.re + r2.re, r0.im + r2.im };
        const Complex4 m02 { r0.re - r2.re, r0.im - r2.im };
        const Complex4 p13 { r1.re + r3.re, r1.im + r3.im };
        const Complex4 m13 { r1.re - r3.re, r1.im - r3.im };

        (p02.re + p13.re).store (spectrum.re + slot);
        (p02.im + p13.im).store (spectrum.im + slot);
        (m02.re + m13.im).store (spectrum.re + slot + 4);
        (m02.im - m13.re).store (spectrum.im + slot + 4);

        return (p02.re - p13.re).first();
    };

    const auto zero = Float4::broadcast (0.0f);
    const auto nyquist = finish ({ a0, zero }, b1, b2, b3, 0);
    finish (b4, b7, b6, b5, 8);
    spectrum.im[0] = nyquist;
}

void RealFft32::inverse (const Spectrum& spectrum, float* time) noexcept
{
    const auto& s = spectrum;

    // Bin k1 (slots 1 ... 3) with bins k1 + 8, conj (16 - k1) and conj (8 - k1)
    // form the four-point transform over l of row k1; invert it.
    const Complex4 a { Float4::load (s.re), Float4::load (s.im) };
    const Complex4 b { Float4::load (s.re + 4), Float4::load (s.im + 4) };
    const Complex4 c { Float4::load (s.re + 8), Float4::load (s.im + 8) };
    const Complex4 d { Float4::load (s.re + 12), Float4::load (s.im + 12) };

    const Complex4 p02 { a.re + d.re, a.im - d.im };
    const Complex4 m02 { a.re - d.re, a.im + d.im };
    const Complex4 p13 { b.re + c.re, b.im - c.im };
    const Complex4 m13 { b.re - c.re, b.im + c.im };

    Complex4 r0 { p02.re + p13.re, p02.im + p13.im };
    Complex4 r1 { m02.re - m13.im, m02.im + m13.re };
    Complex4 r2 { p02.re - p13.re, p02.im - p13.im };
    Complex4 r3 { m02.re + m13.im, m02.im - m13.re };
    Float4::transpose (r0.re, r1.re, r2.re, r3.re);
    Float4::transpose (r0.im, r1.im, r2.im, r3.im);

    const auto& w = inverseTwiddles;
    const auto a1 = rotate (w, 1, r1.re, r1.im);
    const auto a2 = rotate (w, 2, r2.re, r2.im);
    const auto a3 = rotate (w, 3, r3.re, r3.im);

    // Rows 0 and 4 (lane 0 of the slots above) are real; they come from bins 0,
    // 16 and 8, and from bins 4 and 12.
    const auto x0 = s.re[0], x16 = s.im[0];
    const auto x8Re = s.re[4], x8Im = s.im[4];
    const auto x4Re = s.re[8], x4Im = s.im[8];
    const auto x12Re = s.re[12], x12Im = s.im[12];
    const auto u = x0 + x16, v = x0 - x16;
    const auto a0 = Float4::make (u + 2.0f * x8Re, v - 2.0f * x8Im, u - 2.0f * x8Re, v + 2.0f * x8Im);
    const auto a4 = Float4::make (2.0f * (x4Re + x12Re),
                                  root2 * (x4Re - x4Im - x12Re - x12Im),
                                  2.0f * (x12Im - x4Im),
                                  -root2 * (x4Re + x4Im - x12Re + x12Im));

    // Eight-point real inverse transforms down the lanes.
    const auto p = a0 + a4, q = a0 - a4;
    const auto e0 = p + a2.re, e2 = p - a2.re;
    const auto e1 = q - a2.im, e3 = q + a2.im;
    const auto sumRe = a1.re + a3.re, differenceRe = a1.re - a3.re;
    const auto sumIm = a1.im + a3.im, differenceIm = a3.im - a1.im;
    const auto h = Float4::broadcast (halfRoot2);
    const auto o1 = h * (differenceRe - sumIm);
    const auto g = h * (differenceRe + sumIm);

    (e0 + sumRe).store (time);
    (e1 + o1).store (time + 4);
    (e2 + differenceIm).store (time + 8);
    (e3 - g).store (time + 12);
    (e0 - sumRe).store (time + 16);
    (e1 - o1).store (time + 20);
    (e2 - differenceIm).store (time + 24);
    (e3 + g).store (time + 28);
}
