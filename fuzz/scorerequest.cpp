// What a stranger sends the score server: the request reader takes the
// bytes as they arrive in two pieces and must reach the verdict it reaches
// on them whole; a request it finds whole has CRLF line ends, no line
// folded and no blank before a header's colon, and one framing; the
// request it hands on reads the same again (the same body, the same
// request), and its body goes through the deciphering and the form reading
// the routes use. The first byte says where the bytes are cut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "tools/scoreserver/ScoreRequestReader.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

const size_t kMaxHeader = 2048, kMaxBody = 4096;

CScoreRequestReader::Verdict ScanInPieces(const std::string& in, size_t cut, CScoreRequestReader* reader) {
  CScoreRequestReader::Verdict verdict = reader->Scan(in.substr(0, cut));
  if (verdict != CScoreRequestReader::INCOMPLETE) return verdict;
  return reader->Scan(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = in.empty() ? 0 : data[0] % (in.size() + 1);
  CScoreRequestReader whole(kMaxHeader, kMaxBody), pieces(kMaxHeader, kMaxBody);
  const CScoreRequestReader::Verdict verdict = whole.Scan(in);
  const CScoreRequestReader::Verdict pieceVerdict = ScanInPieces(in, cut, &pieces);
  // Pieces end no later than the whole: a verdict on the first piece stands.
  if (pieceVerdict != verdict) FuzzCheck(cut < in.size() && pieceVerdict != CScoreRequestReader::INCOMPLETE);
  if (verdict != CScoreRequestReader::COMPLETE) return 0;

  const size_t end = in.find("\r\n\r\n");
  FuzzCheck(end != std::string::npos && end + 4 <= kMaxHeader);
  for (size_t i = 0; i < end; i++) FuzzCheck(in[i] != '\n' || (i > 0 && in[i - 1] == '\r'));
  // Each header line starts with its name, its colon right after it.
  for (size_t line = in.find("\r\n") + 2; line < end + 2; line = in.find("\r\n", line) + 2) {
    const size_t colon = in.find(':', line);
    FuzzCheck(colon < in.find("\r\n", line) && colon > line && in[line] != ' ' && in[line] != '\t');
    FuzzCheck(in[colon - 1] != ' ' && in[colon - 1] != '\t');
  }
  const std::string body = whole.Body(in);
  FuzzCheck(body.size() <= kMaxBody);
  const std::string request = whole.Request(in);
  CScoreRequestReader again(kMaxHeader, kMaxBody);
  FuzzCheck(again.Scan(request) == CScoreRequestReader::COMPLETE);
  FuzzCheck(again.Body(request) == body && again.Request(request) == request);
  FuzzCheck(again.Method() == whole.Method() && again.Target() == whole.Target() && again.Host() == whole.Host());

  std::string plain;
  int coding = 0;
  if (!CScoreServer::DecipherBody(body, &plain, &coding)) return 0;
  CScoreForm form;
  std::string error;
  if (!form.Parse(plain, &error)) return 0;
  FuzzCheck(form.Fields().size() <= CScoreForm::MAX_FIELDS);
  for (const auto& field : form.Fields()) {
    FuzzCheck(!field.first.empty() && field.first.size() <= CScoreForm::MAX_NAME);
    std::string value;
    if (form.GetDecoded(field.first, &value)) FuzzCheck(value.size() <= field.second.size());
    CScoreServer::EncipherReply(field.second, coding);
  }
  return 0;
}
