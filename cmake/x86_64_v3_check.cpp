// Exits 0 where the machine running it has every extension of x86-64-v3: AVX2, FMA, BMI1 and
// BMI2 (the compiler's own checks, which ask the system whether it saves the AVX registers),
// MOVBE, F16C and LZCNT. Built for the compiler's default target, so that it runs anywhere.
#include <cpuid.h>

int main() {
  __builtin_cpu_init();
  if (!(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")))
    return 1;
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_MOVBE) || !(c & bit_F16C)) return 1;
  if (!__get_cpuid(0x80000001, &a, &b, &c, &d) || !(c & bit_LZCNT)) return 1;
  return 0;
}
