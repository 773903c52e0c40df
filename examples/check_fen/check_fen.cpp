// check_fen FEN: prints whether the position is impossible and why, or
// what is wrong with the FEN; exits 0, 1 for impossible, 2 for a bad FEN.
#include <wendle/wendle.hpp>

#include <array>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    static_cast<void>(std::fputs("usage: check_fen FEN\n", stderr));
    return 2;
  }
  std::array<char, 4096> storage{};
  wendle::text_buffer out(storage.data(), storage.size());

  wendle::fen_reading const reading = wendle::read_fen(argv[1]);
  if (!reading.ok()) {
    wendle::describe_fen_error(reading.error, out);
    std::printf("bad FEN: %.*s\n", static_cast<int>(out.size()),
                out.text().data());
    return 2;
  }
  // The capture search's table of failed states (9 MB, one a thread): with
  // it the search decides as the program does; without, it may stop at its
  // limit undecided on the hardest positions.
  auto const table = std::make_unique<wendle::capture_search_table>();
  wendle::analysis_settings settings;
  settings.table = table.get();
  wendle::position_evidence evidence; // what the JSON lists besides the verdict
  wendle::position_analysis const analysis =
      wendle::analyse_position(reading.position, settings, evidence);
  std::printf("%s\n", analysis.impossible() ? "impossible" : "possible");
  for (wendle::reason_entry const& entry : wendle::reason_table) {
    if (analysis.has(entry.which)) {
      std::printf("  %.*s: %.*s\n", static_cast<int>(entry.code.size()),
                  entry.code.data(), static_cast<int>(entry.sentence.size()),
                  entry.sentence.data());
    }
  }
  wendle::write_position_json(reading.fields, analysis, evidence, out);
  std::printf("%.*s\n", static_cast<int>(out.size()), out.text().data());
  return analysis.impossible() ? 1 : 0;
}
