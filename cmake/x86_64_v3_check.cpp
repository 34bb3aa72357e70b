// Exits 0 where the machine running it has every extension of x86-64-v3: those of x86-64-v2
// (SSE3, SSSE3, SSE4.1, SSE4.2, POPCNT, CMPXCHG16B, LAHF and SAHF) and AVX, AVX2, FMA, BMI1, BMI2,
// MOVBE, F16C and LZCNT. The compiler's own checks of AVX, AVX2 and FMA ask the system whether it
// saves the AVX registers. Built for the compiler's default target, so that it runs anywhere.
#include <cpuid.h>

int main() {
  __builtin_cpu_init();
  if (!(__builtin_cpu_supports("sse3") && __builtin_cpu_supports("ssse3") &&
        __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
        __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx") &&
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")))
    return 1;
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_CMPXCHG16B) || !(c & bit_MOVBE) ||
      !(c & bit_F16C))
    return 1;
  if (!__get_cpuid(0x80000001, &a, &b, &c, &d) || !(c & bit_LAHF_LM) || !(c & bit_LZCNT))
    return 1;
  return 0;
}
