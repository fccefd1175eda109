// The big-number operations against GMP doing the same job from text to text: parse the operands,
// operate, print the result. GMP keeps its numbers and a print buffer across iterations, as a
// careful caller would; ours returns a fresh result each time. Each pair runs side by side,
// BM_Sum_Ours/20 next to BM_Sum_Gmp/20, at 5, 20 and 65 digits, on operands of mixed lengths
// (each of 1 to 65 digits, drawn afresh for every pair: /mixed), and on a number of 1 to 65 digits
// with a second operand of 1 to 3 digits (/factor), as the game makes its prices and incomes: a
// start value times a level, times 15 or 30, a balance plus a payment.
//
// `--fixed_iterations=N` runs every benchmark exactly N times (no timing-driven count), so that an
// instruction count under callgrind divides by a known number:
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/nb.out build/release/bench/numbers_bench
//       --fixed_iterations=100000 --benchmark_filter=Multiply
//   callgrind_annotate --inclusive=yes /tmp/nb.out | grep -E 'Ours|Gmp'
#include "numbers/NumberFormatter.h"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using parkhaven::NumberFormatter;

constexpr std::size_t kPoolSize = 64; // operands cycled through, so no single input is learnt

constexpr std::size_t kMaxMixedDigits = 65;

// Operands of one size (or of mixed sizes), the same on every run: x[i] op y[i], or x[i] / divisors[i].
struct Operands {
    std::string label; // "5", "20", "65", "mixed" or "factor"
    std::vector<std::string> x;
    std::vector<std::string> y;
    std::vector<std::int32_t> divisors;
};

constexpr std::size_t kMaxFactorDigits = 3;

// Operands of `digits` digits each, or of 1 to kMaxMixedDigits digits each when `digits` is 0;
// with `factor`, the second operand has 1 to kMaxFactorDigits digits.
Operands MakeOperands(std::size_t digits, bool factor = false) {
    std::mt19937_64 random(digits + (factor ? 1000 : 0));
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<std::size_t> length(1, kMaxMixedDigits);
    std::uniform_int_distribution<std::size_t> factorLength(1, kMaxFactorDigits);
    const auto number = [&](bool small) {
        std::string text(small ? factorLength(random) : digits != 0 ? digits : length(random), '0');
        for (char& c : text) {
            c = static_cast<char>('0' + digit(random));
        }
        if (text.size() > 1 && text[0] == '0') {
            text[0] = '1';
        }
        return text;
    };
    Operands operands;
    operands.label = factor ? "factor" : digits != 0 ? std::to_string(digits) : "mixed";
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        operands.x.push_back(number(false));
        operands.y.push_back(number(factor));
        // Divisors of every bit length, from single digits to 2^31 - 1.
        const int bits = std::uniform_int_distribution<int>(1, 31)(random);
        const auto top = static_cast<std::int32_t>((std::int64_t{1} << bits) - 1);
        operands.divisors.push_back(std::uniform_int_distribution<std::int32_t>(1, top)(random));
    }
    return operands;
}

// Everything GMP needs, made once per benchmark.
struct Gmp {
    Gmp() { mpz_inits(a, b, r, nullptr); }
    ~Gmp() { mpz_clears(a, b, r, nullptr); }
    Gmp(const Gmp&) = delete;
    Gmp& operator=(const Gmp&) = delete;

    void Load(const std::string& x, const std::string& y) {
        mpz_set_str(a, x.c_str(), 10);
        mpz_set_str(b, y.c_str(), 10);
    }
    void Print(const mpz_t value) {
        mpz_get_str(text.data(), 10, value);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }

    mpz_t a, b, r;
    std::array<char, 256> text{};
};

// Runs `job(i)` on operand pair i, cycling through the pool.
template <typename Job>
void Run(benchmark::State& state, Job job) {
    std::size_t i = 0;
    for (auto _ : state) {
        job(i);
        i = (i + 1) % kPoolSize;
    }
}

template <typename Result>
void Keep(Result&& result) {
    benchmark::DoNotOptimize(result);
}

using Benchmark = void (*)(benchmark::State&, const Operands&);

// Registers ours and GMP's side of one operation as a pair; `iterations` above 0 fixes their count.
void Register(const std::string& name, const Operands& operands, Benchmark ours, Benchmark gmp,
              benchmark::IterationCount iterations) {
    const std::string size = "/" + operands.label;
    benchmark::internal::Benchmark* pair[] = {
        benchmark::RegisterBenchmark((name + "_Ours" + size).c_str(),
                                     [&operands, ours](benchmark::State& state) { ours(state, operands); }),
        benchmark::RegisterBenchmark((name + "_Gmp" + size).c_str(),
                                     [&operands, gmp](benchmark::State& state) { gmp(state, operands); })};
    if (iterations > 0) {
        for (benchmark::internal::Benchmark* each : pair) {
            each->Iterations(iterations);
        }
    }
}

// Takes `--fixed_iterations=N` out of the arguments: N, or 0 when it is not there.
benchmark::IterationCount TakeFixedIterations(int& argc, char** argv) {
    constexpr std::string_view flag = "--fixed_iterations=";
    benchmark::IterationCount iterations = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(flag)) {
            iterations = std::strtoll(argv[i] + flag.size(), nullptr, 10);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return iterations;
}

const NumberFormatter& Formatter() {
    return NumberFormatter::Instance();
}

void SumOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().findSum(o.x[i], o.y[i])); });
}
void SumGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        gmp.Load(o.x[i], o.y[i]);
        mpz_add(gmp.r, gmp.a, gmp.b);
        gmp.Print(gmp.r);
    });
}

void DiffOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().findDiff(o.x[i], o.y[i])); });
}
void DiffGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        gmp.Load(o.x[i], o.y[i]);
        mpz_sub(gmp.r, gmp.a, gmp.b);
        mpz_abs(gmp.r, gmp.r);
        gmp.Print(gmp.r);
    });
}

void MultiplyOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().findmultiply(o.x[i], o.y[i])); });
}
void MultiplyGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        gmp.Load(o.x[i], o.y[i]);
        mpz_mul(gmp.r, gmp.a, gmp.b);
        gmp.Print(gmp.r);
    });
}

void DivisionOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().findDivision(o.x[i], o.divisors[i])); });
}
void DivisionGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        mpz_set_str(gmp.a, o.x[i].c_str(), 10);
        mpz_tdiv_q_ui(gmp.r, gmp.a, static_cast<unsigned long>(o.divisors[i]));
        gmp.Print(gmp.r);
    });
}

// Equal lengths, so the digits decide.
void IsSmallerOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().isSmaller(o.x[i], o.y[i])); });
}
void IsSmallerGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        gmp.Load(o.x[i], o.y[i]);
        Keep(mpz_cmp(gmp.a, gmp.b) < 0);
    });
}

// GMP has no short notation: its side is the parse and the print of the number alone, the work a
// caller of GMP would do before picking the leading digits and the magnitude's name.
void ShortNotationOurs(benchmark::State& state, const Operands& o) {
    Run(state, [&](std::size_t i) { Keep(Formatter().shortNotation(o.x[i], false)); });
}
void ShortNotationGmp(benchmark::State& state, const Operands& o) {
    Gmp gmp;
    Run(state, [&](std::size_t i) {
        mpz_set_str(gmp.a, o.x[i].c_str(), 10);
        gmp.Print(gmp.a);
    });
}

} // namespace

int main(int argc, char** argv) {
    // Made once, read by the benchmarks until the end.
    static const std::array<Operands, 5> operands = {MakeOperands(5), MakeOperands(20), MakeOperands(65),
                                                     MakeOperands(0), MakeOperands(0, true)};
    const benchmark::IterationCount iterations = TakeFixedIterations(argc, argv);
    struct Pair {
        const char* name;
        Benchmark ours;
        Benchmark gmp;
    };
    const Pair pairs[] = {
        {"BM_Sum", SumOurs, SumGmp},
        {"BM_Diff", DiffOurs, DiffGmp},
        {"BM_Multiply", MultiplyOurs, MultiplyGmp},
        {"BM_Division", DivisionOurs, DivisionGmp},
        {"BM_IsSmaller", IsSmallerOurs, IsSmallerGmp},
        {"BM_ShortNotation", ShortNotationOurs, ShortNotationGmp},
    };
    for (const Pair& pair : pairs) {
        for (const Operands& sized : operands) {
            Register(pair.name, sized, pair.ours, pair.gmp, iterations);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
