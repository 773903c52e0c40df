// check_fen FEN: prints whether the position is impossible and why, or
// what is wrong with the FEN; exits 0, 1 for impossible, 2 for a bad FEN.
#include <wendle/wendle.hpp>

#include <array>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    static_cast<void>(std::fputs("usage: check_fen FEN\n", stderr));
    return 2;
  }
  std::array<char, 4096> storage{};
  text_buffer out(storage.data(), storage.size());

  fen_reading const reading = read_fen(argv[1]);
  if (!reading.ok()) {
    describe_fen_error(reading.error, out);
    std::printf("bad FEN: %.*s\n", static_cast<int>(out.size()),
                out.text().data());
    return 2;
  }
  position_evidence evidence; // what the JSON lists besides the verdict
  position_analysis const analysis =
      analyse_position(reading.position, {}, evidence);
  std::printf("%s\n", analysis.impossible() ? "impossible" : "possible");
  for (reason_entry const& entry : reason_table) {
    if (analysis.has(entry.which)) {
      std::printf("  %.*s: %.*s\n", static_cast<int>(entry.code.size()),
                  entry.code.data(), static_cast<int>(entry.sentence.size()),
                  entry.sentence.data());
    }
  }
  write_position_json(reading.fields, analysis, evidence, out);
  std::printf("%.*s\n", static_cast<int>(out.size()), out.text().data());
  return analysis.impossible() ? 1 : 0;
}
