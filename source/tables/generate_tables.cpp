// Writes the coefficient tables as C++ source: a parametric equaliser with a
// prescribed Nyquist gain (Orfanidis, JAES 1997), reference gain 1 and
// bandwidth gain 8, for every rate, band, width and gain row. Runs on the
// build machine. Every value is written as a hexadecimal floating literal, so
// the plug-in holds exactly the doubles computed here.
//
// The extra rate sets of the All Rates plug-in keep, at every rate, the
// centres and the bandwidths in hertz of the original rate nearest to it:
// their bandwidth is (dw × that rate) / fs.
//
// The order of evaluation is part of the result (row 49 is ill-conditioned):
// squares are formed first, products and quotients are taken left to right.
//
//   generate_tables COEFFICIENT_TABLES.cpp EXTRA_RATE_TABLES.cpp
#include <cmath>
#include <cstdio>

#include "coefficient_tables.h"

namespace {

constexpr double kPi = M_PI;
// The original rate whose bandwidths in hertz each rate set keeps.
constexpr double kFamilyRates[kAllRateSets] = {44100.0, 96000.0, 44100.0, 96000.0, 96000.0, 96000.0};
constexpr double kCentres[kTableBands] = {125.0, 500.0, 2000.0, 4900.0, 8500.0, 12100.0, 17000.0};
constexpr double kBandwidths[kWidths] = {1.0, 0.6, 0.2};  // radians per sample: wide, medium, narrow
constexpr double kReferenceGain = 1.0;                   // G0, at DC
constexpr double kBandwidthGain = 8.0;                   // GB, above every gain of the ladder
constexpr int kFlatRow = 51;
constexpr int kNearUnityRow = 49;

// Row 0 is a quarter; the cut rows climb in 0.24 dB steps to -0.48 dB; row 49
// stands just below unity, since the design divides by zero at G = 1.
double ladderGain(int row) {
  if (row == 0) return 0.25;
  if (row < kNearUnityRow) return std::pow(10.0, (0.24 * row - 12.0) / 20.0);
  if (row == kNearUnityRow) return 0.9999999;
  if (row == 50) return std::pow(10.0, -0.24 / 20.0);
  return std::pow(10.0, 0.24 * (row - kFlatRow) / 20.0);
}

double square(double v) { return v * v; }

CoefficientSet design(double w0, double bandwidth, double gain) {
  const double G0 = kReferenceGain, GB = kBandwidthGain, G = gain, dw = bandwidth;
  const double G2 = square(G), GB2 = square(GB), G02 = square(G0), pi2 = square(kPi), dw2 = square(dw);
  const double F = std::fabs(G2 - GB2);
  const double G00 = std::fabs(G2 - G02);
  const double F00 = std::fabs(GB2 - G02);
  const double offset2 = square(square(w0) - pi2);  // (w0² − π²)²
  const double G1 = std::sqrt((G02 * offset2 + G2 * F00 * pi2 * dw2 / F) / (offset2 + F00 * pi2 * dw2 / F));
  const double G12 = square(G1);
  const double G01 = std::fabs(G2 - G0 * G1);
  const double G11 = std::fabs(G2 - G12);
  const double F01 = std::fabs(GB2 - G0 * G1);
  const double F11 = std::fabs(GB2 - G12);
  const double W2 = std::sqrt(G11 / G00) * square(std::tan(w0 / 2.0));
  const double DW = (1.0 + std::sqrt(F00 / F11) * W2) * std::tan(dw / 2.0);
  const double C = F11 * square(DW) - 2.0 * W2 * (F01 - std::sqrt(F00 * F11));
  const double D = 2.0 * W2 * (G01 - std::sqrt(G00 * G11));
  const double A = std::sqrt((C + D) / F);
  const double B = std::sqrt((G2 * C + GB2 * D) / F);
  const double n = 1.0 + W2 + A;
  return {(G1 + G0 * W2 + B) / n, -2.0 * (G1 - G0 * W2) / n, (G1 - B + G0 * W2) / n, -2.0 * (1.0 - W2) / n,
          (1.0 + W2 - A) / n};
}

// Unity gain: numerator equal to denominator. tanSquareScale is 1 except in
// two tables, whose flat row was made with sqrt(0.75)·tan²(w0/2).
CoefficientSet designFlat(double w0, double bandwidth, double tanSquareScale) {
  const double beta = std::tan(bandwidth / 2.0);
  const double W2 = tanSquareScale * square(std::tan(w0 / 2.0));
  const double A = (1.0 + W2) * beta;
  const double n = 1.0 + W2 + A;
  const double a1 = -2.0 * (1.0 - W2) / n, a2 = (1.0 + W2 - A) / n;
  return {1.0, a1, a2, a1, a2};
}

double flatRowScale(int rateSet, int band, int width) {
  bool scaled = rateSet == 0 && band == kTableBands - 1 && (width == 0 || width == 1);
  return scaled ? std::sqrt(0.75) : 1.0;
}

double bandwidthAt(int rateSet, int width) {
  if (rateSet < kRateSets) return kBandwidths[width];  // the original sets, as they always were
  return kBandwidths[width] * kFamilyRates[rateSet] / kRateOfSet[rateSet];
}

void writeRateSet(std::FILE* out, int rateSet) {
  const double rate = kRateOfSet[rateSet];
  std::fprintf(out, " {  // %.0f Hz\n", rate);
  for (int band = 0; band < kTableBands; band++) {
    const double w0 = 2.0 * kPi * kCentres[band] / rate;
    std::fprintf(out, "  {  // band %d, %.0f Hz\n", band + 1, kCentres[band]);
    for (int width = 0; width < kWidths; width++) {
      const double dw = bandwidthAt(rateSet, width);
      std::fprintf(out, "   {  // width %d\n", width);
      for (int row = 0; row < kGainRows; row++) {
        CoefficientSet s = row == kFlatRow ? designFlat(w0, dw, flatRowScale(rateSet, band, width))
                                           : design(w0, dw, ladderGain(row));
        std::fprintf(out, "    {%a, %a, %a, %a, %a},\n", s.b0, s.b1, s.b2, s.a1, s.a2);
      }
      std::fprintf(out, "   },\n");
    }
    std::fprintf(out, "  },\n");
  }
  std::fprintf(out, " },\n");
}

// One generated file: the given rate sets as one array.
bool writeTables(const char* path, const char* array, int firstSet, int endSet) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) {
    std::perror(path);
    return false;
  }
  std::fprintf(out, "// Generated by source/tables/generate_tables.cpp. Do not edit.\n");
  std::fprintf(out, "#include \"tables/coefficient_tables.h\"\n\n");
  std::fprintf(out, "const CoefficientSet %s[%d][kTableBands][kWidths][kGainRows] = {\n", array, endSet - firstSet);
  for (int rateSet = firstSet; rateSet < endSet; rateSet++) writeRateSet(out, rateSet);
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0;
}

}  // namespace

// The original rate sets and the extra ones in files of their own: a plug-in
// without the extra rates links none of their data.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: generate_tables COEFFICIENT_TABLES.cpp EXTRA_RATE_TABLES.cpp\n");
    return 2;
  }
  const bool written = writeTables(argv[1], "coefficientTables", 0, kRateSets) &&
                       writeTables(argv[2], "extraRateTables", kRateSets, kAllRateSets);
  return written ? 0 : 1;
}
