// The card generator: a uniform pick of 0..n-1, seeded from a high-resolution clock.
#pragma once

#include <cstdint>
#include <random>

namespace drawlet {

class CardGenerator {
 public:
  virtual ~CardGenerator() = default;
  virtual int Next(int n) = 0;  // uniform in 0..n-1
  virtual void Reseed() = 0;    // before every draw
};

// The real one: Mersenne Twister through uniform_int_distribution (no modulo bias),
// seeded from the clock at construction and at every Reseed().
class ClockCardGenerator : public CardGenerator {
 public:
  ClockCardGenerator();
  int Next(int n) override;
  void Reseed() override;

 private:
  std::mt19937 engine_;
};

// The same engine from a fixed seed; Reseed() keeps the sequence going, so a run is
// reproducible from its seed alone. For tests and benchmarks.
class SeededCardGenerator : public CardGenerator {
 public:
  explicit SeededCardGenerator(std::uint32_t seed) : engine_(seed) {}
  int Next(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  void Reseed() override { ++reseeds; }
  int reseeds = 0;

 private:
  std::mt19937 engine_;
};

}  // namespace drawlet
