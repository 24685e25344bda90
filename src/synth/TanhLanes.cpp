/*
 * Computes exp of doubles and tanh of floats four lanes at a time with AVX2 and FMA, checked to
 * give the same bits as std::exp and SynthTanh::tanh. exp4 splits x into a table index and a small
 * remainder. tanh4 evaluates SynthTanh's three branches on every lane and blends the results. Any
 * group the lanes cannot take goes to the scalar calls. available() tests the CPU, then the lanes
 * against the scalar results, once per process; apply and exp use the lanes only when the caller
 * asks, and other targets run everything scalar.
 */
#include "src/synth/TanhLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Zolkit/sound/DenormalGuard.h"
#include "src/synth/SynthTanh.h"

#if defined(__x86_64__)
#include <immintrin.h>
// Marks builds where the lane code exists.
#define KELVARA_LANES 1
// The target attribute lets only the marked functions use AVX2 and FMA, so the rest builds for the
// base CPU and checkLanes decides at run time whether they run.
#define LANES_TARGET __attribute__((target("avx2,fma")))
#else
#define KELVARA_LANES 0
#endif

namespace
{
#if KELVARA_LANES
// The exp's table, 128 entries of two: tail = the double nearest
// (2^(k/128) - H) / H and bits(H) - k * 2^45, H being the double nearest
// 2^(k/128) (worked out to 60 digits), so that 2^(k/128) ~ H (1 + tail).
const std::uint64_t expTable[256] = {
    0x0000000000000000ull, 0x3ff0000000000000ull, 0x3c9b3b4f1a88bf6eull, 0x3feff63da9fb3335ull,
    0xbc7160139cd8dc5dull, 0x3fefec9a3e778061ull, 0xbc905e7a108766d1ull, 0x3fefe315e86e7f85ull,
    0x3c8cd2523567f613ull, 0x3fefd9b0d3158574ull, 0xbc8bce8023f98efaull, 0x3fefd06b29ddf6deull,
    0x3c60f74e61e6c861ull, 0x3fefc74518759bc8ull, 0x3c90a3e45b33d399ull, 0x3fefbe3ecac6f383ull,
    0x3c979aa65d837b6dull, 0x3fefb5586cf9890full, 0x3c8eb51a92fdeffcull, 0x3fefac922b7247f7ull,
    0x3c3ebe3d702f9cd1ull, 0x3fefa3ec32d3d1a2ull, 0xbc6a033489906e0bull, 0x3fef9b66affed31bull,
    0xbc9556522a2fbd0eull, 0x3fef9301d0125b51ull, 0xbc5080ef8c4eea55ull, 0x3fef8abdc06c31ccull,
    0xbc91c923b9d5f416ull, 0x3fef829aaea92de0ull, 0x3c80d3e3e95c55afull, 0x3fef7a98c8a58e51ull,
    0xbc801b15eaa59348ull, 0x3fef72b83c7d517bull, 0xbc8f1ff055de323dull, 0x3fef6af9388c8deaull,
    0x3c8b898c3f1353bfull, 0x3fef635beb6fcb75ull, 0xbc96d99c7611eb26ull, 0x3fef5be084045cd4ull,
    0x3c9aecf73e3a2f60ull, 0x3fef54873168b9aaull, 0xbc8fe782cb86389dull, 0x3fef4d5022fcd91dull,
    0x3c8a6f4144a6c38dull, 0x3fef463b88628cd6ull, 0x3c807a05b0e4047dull, 0x3fef3f49917ddc96ull,
    0x3c968efde3a8a894ull, 0x3fef387a6e756238ull, 0x3c875e18f274487dull, 0x3fef31ce4fb2a63full,
    0x3c80472b981fe7f2ull, 0x3fef2b4565e27cddull, 0xbc96b87b3f71085eull, 0x3fef24dfe1f56381ull,
    0x3c82f7e16d09ab31ull, 0x3fef1e9df51fdee1ull, 0xbc3d219b1a6fbffaull, 0x3fef187fd0dad990ull,
    0x3c8b3782720c0ab4ull, 0x3fef1285a6e4030bull, 0x3c6e149289cecb8full, 0x3fef0cafa93e2f56ull,
    0x3c834d754db0abb6ull, 0x3fef06fe0a31b715ull, 0x3c864201e2ac744cull, 0x3fef0170fc4cd831ull,
    0x3c8fdd395dd3f84aull, 0x3feefc08b26416ffull, 0xbc86a3803b8e5b04ull, 0x3feef6c55f929ff1ull,
    0xbc924aedcc4b5068ull, 0x3feef1a7373aa9cbull, 0xbc9907f81b512d8eull, 0x3feeecae6d05d866ull,
    0xbc71d1e83e9436d2ull, 0x3feee7db34e59ff7ull, 0xbc991919b3ce1b15ull, 0x3feee32dc313a8e5ull,
    0x3c859f48a72a4c6dull, 0x3feedea64c123422ull, 0xbc9312607a28698aull, 0x3feeda4504ac801cull,
    0xbc58a78f4817895bull, 0x3feed60a21f72e2aull, 0xbc7c2c9b67499a1bull, 0x3feed1f5d950a897ull,
    0x3c4363ed60c2ac11ull, 0x3feece086061892dull, 0x3c9666093b0664efull, 0x3feeca41ed1d0057ull,
    0x3c6ecce1daa10379ull, 0x3feec6a2b5c13cd0ull, 0x3c93ff8e3f0f1230ull, 0x3feec32af0d7d3deull,
    0x3c7690cebb7aafb0ull, 0x3feebfdad5362a27ull, 0x3c931dbdeb54e077ull, 0x3feebcb299fddd0dull,
    0xbc8f94340071a38eull, 0x3feeb9b2769d2ca7ull, 0xbc87deccdc93a349ull, 0x3feeb6daa2cf6642ull,
    0xbc78dec6bd0f385full, 0x3feeb42b569d4f82ull, 0xbc861246ec7b5cf6ull, 0x3feeb1a4ca5d920full,
    0x3c93350518fdd78eull, 0x3feeaf4736b527daull, 0x3c7b98b72f8a9b05ull, 0x3feead12d497c7fdull,
    0x3c9063e1e21c5409ull, 0x3feeab07dd485429ull, 0x3c34c7855019c6eaull, 0x3feea9268a5946b7ull,
    0x3c9432e62b64c035ull, 0x3feea76f15ad2148ull, 0xbc8ce44a6199769full, 0x3feea5e1b976dc09ull,
    0xbc8c33c53bef4da8ull, 0x3feea47eb03a5585ull, 0xbc845378892be9aeull, 0x3feea34634ccc320ull,
    0xbc93cedd78565858ull, 0x3feea23882552225ull, 0x3c5710aa807e1964ull, 0x3feea155d44ca973ull,
    0xbc93b3efbf5e2228ull, 0x3feea09e667f3bcdull, 0xbc6a12ad8734b982ull, 0x3feea012750bdabfull,
    0xbc6367efb86da9eeull, 0x3fee9fb23c651a2full, 0xbc80dc3d54e08851ull, 0x3fee9f7df9519484ull,
    0xbc781f647e5a3ecfull, 0x3fee9f75e8ec5f74ull, 0xbc86ee4ac08b7db0ull, 0x3fee9f9a48a58174ull,
    0xbc8619321e55e68aull, 0x3fee9feb564267c9ull, 0x3c909ccb5e09d4d3ull, 0x3feea0694fde5d3full,
    0xbc7b32dcb94da51dull, 0x3feea11473eb0187ull, 0x3c94ecfd5467c06bull, 0x3feea1ed0130c132ull,
    0x3c65ebe1abd66c55ull, 0x3feea2f336cf4e62ull, 0xbc88a1c52fb3cf42ull, 0x3feea427543e1a12ull,
    0xbc9369b6f13b3734ull, 0x3feea589994cce13ull, 0xbc805e843a19ff1eull, 0x3feea71a4623c7adull,
    0xbc94d450d872576eull, 0x3feea8d99b4492edull, 0x3c90ad675b0e8a00ull, 0x3feeaac7d98a6699ull,
    0x3c8db72fc1f0eab4ull, 0x3feeace5422aa0dbull, 0xbc65b6609cc5e7ffull, 0x3feeaf3216b5448cull,
    0x3c7bf68359f35f44ull, 0x3feeb1ae99157736ull, 0xbc93091fa71e3d83ull, 0x3feeb45b0b91ffc6ull,
    0xbc5da9b88b6c1e29ull, 0x3feeb737b0cdc5e5ull, 0xbc6c23f97c90b959ull, 0x3feeba44cbc8520full,
    0xbc92434322f4f9aaull, 0x3feebd829fde4e50ull, 0xbc85ca6cd7668e4bull, 0x3feec0f170ca07baull,
    0x3c71affc2b91ce27ull, 0x3feec49182a3f090ull, 0x3c6dd235e10a73bbull, 0x3feec86319e32323ull,
    0xbc87c50422622263ull, 0x3feecc667b5de565ull, 0x3c8b1c86e3e231d5ull, 0x3feed09bec4a2d33ull,
    0xbc91bbd1d3bcbb15ull, 0x3feed503b23e255dull, 0x3c90cc319cee31d2ull, 0x3feed99e1330b358ull,
    0x3c8469846e735ab3ull, 0x3feede6b5579fdbfull, 0xbc82dfcd978e9db4ull, 0x3feee36bbfd3f37aull,
    0x3c8c1a7792cb3387ull, 0x3feee89f995ad3adull, 0xbc907b8f4ad1d9faull, 0x3feeee07298db666ull,
    0xbc55c3d956dcaebaull, 0x3feef3a2b84f15fbull, 0xbc90a40e3da6f640ull, 0x3feef9728de5593aull,
    0xbc68d6f438ad9334ull, 0x3feeff76f2fb5e47ull, 0xbc91eee26b588a35ull, 0x3fef05b030a1064aull,
    0x3c74ffd70a5fddcdull, 0x3fef0c1e904bc1d2ull, 0xbc91bdfbfa9298acull, 0x3fef12c25bd71e09ull,
    0x3c736eae30af0cb3ull, 0x3fef199bdd85529cull, 0x3c8ee3325c9ffd94ull, 0x3fef20ab5fffd07aull,
    0x3c84e08fd10959acull, 0x3fef27f12e57d14bull, 0x3c63cdaf384e1a67ull, 0x3fef2f6d9406e7b5ull,
    0x3c676b2c6c921968ull, 0x3fef3720dcef9069ull, 0xbc808a1883ccb5d2ull, 0x3fef3f0b555dc3faull,
    0xbc8fad5d3ffffa6full, 0x3fef472d4a07897cull, 0xbc900dae3875a949ull, 0x3fef4f87080d89f2ull,
    0x3c74a385a63d07a7ull, 0x3fef5818dcfba487ull, 0xbc82919e2040220full, 0x3fef60e316c98398ull,
    0x3c8e5a50d5c192acull, 0x3fef69e603db3285ull, 0x3c843a59ac016b4bull, 0x3fef7321f301b460ull,
    0xbc82d52107b43e1full, 0x3fef7c97337b9b5full, 0xbc892ab93b470dc9ull, 0x3fef864614f5a129ull,
    0x3c74b604603a88d3ull, 0x3fef902ee78b3ff6ull, 0x3c83c5ec519d7271ull, 0x3fef9a51fbc74c83ull,
    0xbc8ff7128fd391f0ull, 0x3fefa4afa2a490daull, 0xbc8dae98e223747dull, 0x3fefaf482d8e67f1ull,
    0x3c8ec3bc41aa2008ull, 0x3fefba1bee615a27ull, 0x3c842b94c3a9eb32ull, 0x3fefc52b376bba97ull,
    0x3c8a64a931d185eeull, 0x3fefd0765b6e4540ull, 0xbc8e37bae43be3edull, 0x3fefdbfdad9cbe14ull,
    0x3c77893b4d91cd9dull, 0x3fefe7c1819e90d8ull, 0x3c5305c14160cc89ull, 0x3feff3c22b8f71f1ull,
};

// exp(x) = 2^(k/128) exp(r), x = k ln2 / 128 + r: the constants of the
// reduction and of the polynomial of exp(r) - 1.
const double invLn2N = 0x1.71547652b82fep7;
// Adding 1.5 * 2^52 rounds a double of moderate size to an integer held in the low mantissa bits,
// which exp4 reads back as k.
const double shift = 0x1.8p52;
// -ln2 / 128 is split into a high and a low part, so that subtracting k * ln2 / 128 keeps bits a
// single constant would drop.
const double negLn2HiN = -0x1.62e42fefa0000p-8;
const double negLn2LoN = -0x1.cf79abc9e3b3ap-47;
const double c2 = 0x1.ffffffffffdbdp-2;
const double c3 = 0x1.555555555543cp-3;
const double c4 = 0x1.55555cf172b91p-5;
const double c5 = 0x1.1111167a4d017p-7;

// Lanes whose exp takes the common path: 2^-54 <= |x| < 512 (by exponent).
LANES_TARGET inline int commonPath(__m256d x)
{
    const __m256i bits = _mm256_castpd_si256(x);
    // Shifting right by 52 and masking 11 bits drops the sign, so the test is on |x|: x = 1 (field
    // 1023) passes, while x = 600 (1032) and NaN (2047) fail.
    const __m256i top = _mm256_and_si256(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(0x7ff));
    const __m256i low = _mm256_cmpgt_epi64(_mm256_set1_epi64x(969), top);  // below 2^-54
    const __m256i high = _mm256_cmpgt_epi64(top, _mm256_set1_epi64x(1031)); // 512 and above, inf, NaN
    return _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_or_si256(low, high))) == 0;
}

// The common path of the library's exp, lane by lane (inputs checked by commonPath).
LANES_TARGET inline __m256d exp4(__m256d x)
{
    // For x = 1, x * 128 / ln2 is about 184.66, which rounds to k = 185, and r = 1 - 185 ln2 / 128
    // is about -0.00181.
    __m256d kd = _mm256_fmadd_pd(x, _mm256_set1_pd(invLn2N), _mm256_set1_pd(shift));
    const __m256i ki = _mm256_castpd_si256(kd);
    kd = _mm256_sub_pd(kd, _mm256_set1_pd(shift));
    __m256d r = _mm256_fmadd_pd(kd, _mm256_set1_pd(negLn2HiN), x);
    r = _mm256_fmadd_pd(kd, _mm256_set1_pd(negLn2LoN), r);
    // idx = 2 * (k & 127) picks one pair of the table, so k = 185 uses pair 57.
    const __m256i idx = _mm256_slli_epi64(_mm256_and_si256(ki, _mm256_set1_epi64x(127)), 1);
    // The shift constant's own bits move past bit 63, leaving k * 2^45. Added to the table's
    // second word, this restores bits(H) and adds k >> 7 to the exponent, so k = 185 scales by 2.
    const __m256i top = _mm256_slli_epi64(ki, 45);
    const long long* table = reinterpret_cast<const long long*>(expTable);
    const __m256d tail = _mm256_castsi256_pd(_mm256_i64gather_epi64(table, idx, 8));
    const __m256i sbits = _mm256_add_epi64(_mm256_i64gather_epi64(table + 1, idx, 8), top);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d low = _mm256_fmadd_pd(r, _mm256_set1_pd(c3), _mm256_set1_pd(c2));
    const __m256d high = _mm256_fmadd_pd(r, _mm256_set1_pd(c5), _mm256_set1_pd(c4));
    // tmp approximates tail + exp(r) - 1, and scale + scale * tmp gives H * 2^(k >> 7) * (1 +
    // tmp); for x = 1 that is about 2 * 1.36163 * 0.99819, close to e.
    __m256d tmp = _mm256_fmadd_pd(low, r2, _mm256_add_pd(r, tail));
    tmp = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), high, tmp);
    const __m256d scale = _mm256_castsi256_pd(sbits);
    return _mm256_fmadd_pd(scale, tmp, scale);
}

// A group of four with any lane off the common path goes wholly to std::exp, and so do the last
// count % 4 values. The pointers need no alignment.
LANES_TARGET void exp4Block(const double* in, double* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d x = _mm256_loadu_pd(in + i);
        if (commonPath(x))
            _mm256_storeu_pd(out + i, exp4(x));
        else
            for (int k = 0; k < 4; ++k)
                out[i + k] = std::exp(in[i + k]);
    }
    for (; i < count; ++i)
        out[i] = std::exp(in[i]);
}

// SynthTanh::tanh of four floats, its branches taken per lane.
LANES_TARGET inline bool tanh4(const float* in, float* out)
{
    // A NaN in any lane returns false, and the caller then computes all four values with
    // SynthTanh::tanh.
    const __m256d d = _mm256_cvtps_pd(_mm_loadu_ps(in));
    if (_mm256_movemask_pd(_mm256_cmp_pd(d, d, _CMP_UNORD_Q)) != 0)
        return false; // a NaN: the scalar steps
    // Clearing the sign bit gives |d|; the two masks pick the series and the ±1 branch with the
    // same comparisons the scalar code makes.
    const __m256d a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), d);
    const __m256d small = _mm256_cmp_pd(a, _mm256_set1_pd(1e-4), _CMP_LT_OQ);
    const __m256d large = _mm256_cmp_pd(a, _mm256_set1_pd(20.0), _CMP_GT_OQ);

    const __m256d d2 = _mm256_mul_pd(d, d);
    const __m256d d3 = _mm256_mul_pd(d, d2);
    const __m256d series = _mm256_add_pd(_mm256_sub_pd(d, _mm256_mul_pd(d3, _mm256_set1_pd(1.0 / 3.0))),
                                         _mm256_mul_pd(_mm256_mul_pd(d3, d2), _mm256_set1_pd(2.0 / 15.0)));
    const __m256d sign = _mm256_cmp_pd(d, _mm256_setzero_pd(), _CMP_GT_OQ);
    const __m256d unit = _mm256_blendv_pd(_mm256_set1_pd(-1.0), _mm256_set1_pd(1.0), sign);

    // exp only where it is used; elsewhere an input on its common path.
    const __m256d twice = _mm256_blendv_pd(_mm256_add_pd(d, d), _mm256_set1_pd(1.0), _mm256_or_pd(small, large));
    // For a lane that uses exp, 1e-4 <= |d| <= 20 keeps |2d| between 2e-4 and 40, inside
    // commonPath's range, so exp4 needs no check here.
    const __m256d e = exp4(twice);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d ratio = _mm256_div_pd(_mm256_sub_pd(e, one), _mm256_add_pd(e, one));

    // Small lanes take priority over large ones, though no lane is both. All three branches are
    // computed and the unused ones discarded, including any inf or NaN they produce for large
    // inputs.
    const __m256d result = _mm256_blendv_pd(_mm256_blendv_pd(ratio, unit, large), series, small);
    // Each lane is rounded once from double to float under the current rounding mode, as
    // static_cast<float> does in the scalar path.
    _mm_storeu_ps(out, _mm256_cvtpd_ps(result));
    return true;
}

LANES_TARGET void tanhBlock(const float* in, float* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        if (!tanh4(in + i, out + i))
            for (int k = 0; k < 4; ++k)
                out[i + k] = SynthTanh::tanh(in[i + k]);
    for (; i < count; ++i)
        out[i] = SynthTanh::tanh(in[i]);
}

// Compares bytes rather than values, so -0 against +0, or NaNs with different bits, count as a
// disagreement.
bool sameBits(const void* a, const void* b, std::size_t bytes)
{
    return std::memcmp(a, b, bytes) == 0;
}

// The lanes against the library over the voices' whole range and past it.
bool lanesAgree()
{
    DenormalGuard denormals; // as while rendering
    const int n = 1024;
    double xs[n], lanes[n], scalar[n];
    float fs[n], flanes[n], fscalar[n];
    for (int round = 0; round < 64; ++round)
    {
        for (int i = 0; i < n; ++i)
        {
            // Spread over -48..48 with a different fine offset each round.
            const double t = (static_cast<double>(i) + 0.015625 * round + 0.37) / n;
            // xs runs from about -48 to 48. On odd rounds fs is half of that, passing 20 both ways
            // and reaching the ±1 branch. On even rounds it is 0.003 of that, within ±0.072, where
            // points near 0 can fall below 1e-4 and use the series.
            xs[i] = -48.0 + 96.0 * t;
            fs[i] = static_cast<float>(xs[i] * 0.5) * (round % 2 ? 1.0f : 0.003f);
        }
        exp4Block(xs, lanes, n);
        for (int i = 0; i < n; ++i)
            scalar[i] = std::exp(xs[i]);
        // A single differing bit in either check turns the lanes off for the whole process.
        if (!sameBits(lanes, scalar, sizeof lanes))
            return false;
        tanhBlock(fs, flanes, n);
        for (int i = 0; i < n; ++i)
            fscalar[i] = SynthTanh::tanh(fs[i]);
        if (!sameBits(flanes, fscalar, sizeof flanes))
            return false;
    }
    return true;
}

bool checkLanes()
{
    // Readies the CPU data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return false;
    return lanesAgree();
}
#endif
}

bool TanhLanes::available()
{
#if KELVARA_LANES
    // A function-local static is initialized once, thread-safely since C++11, so the 64-round
    // check runs only on the first call.
    static const bool ok = checkLanes();
    return ok;
#else
    return false;
#endif
}

void TanhLanes::apply(const float* in, float* out, int count, bool lanes)
{
#if KELVARA_LANES
    // lanes set to true executes AVX2 and FMA instructions, so callers pass it only where
    // available() returned true. Any count works, including 0.
    if (lanes)
    {
        tanhBlock(in, out, count);
        return;
    }
#endif
    (void)lanes;
    for (int i = 0; i < count; ++i)
        out[i] = SynthTanh::tanh(in[i]);
}

void TanhLanes::exp(const double* in, double* out, int count, bool lanes)
{
#if KELVARA_LANES
    // The same rule as apply: lanes only after available() returns true. Groups with an input
    // whose size is outside 2^-54 to 512 fall back to std::exp.
    if (lanes)
    {
        exp4Block(in, out, count);
        return;
    }
#endif
    (void)lanes;
    for (int i = 0; i < count; ++i)
        out[i] = std::exp(in[i]);
}
