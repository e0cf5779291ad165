// Reads the framing of one HTTP request as its bytes arrive: the request
// line and headers up to the blank line, then the body by its length or
// chunk by chunk. One reading for everyone: header lines end in CRLF (a
// bare LF is refused, as the HTTP library refuses it), a header's name is a
// token with its colon right after it (no space before the colon, no line
// folded onto the one before), a body has either a length or chunks (a
// request naming both is refused, and one that may carry a body and names
// neither is refused as needing a length), chunk trailers are read and
// dropped, a second Host line is refused, and nothing is read past the
// limits.
//
// Each byte is looked at once, whatever the pieces it comes in: the reader
// keeps its place between calls. What it understood is handed on as
// Request(): the same request in one plain form (its body by a length),
// so whoever reads it next cannot read it another way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CScoreRequestReader {
 public:
  enum Verdict { INCOMPLETE, COMPLETE, BAD, TOO_LARGE, HEADER_TOO_LARGE, LENGTH_REQUIRED };

  CScoreRequestReader(size_t maxHeader, size_t maxBody) : m_nMaxHeader(maxHeader), m_nMaxBody(maxBody) {}

  // Looks at what has arrived so far (all of it, from the first byte; more
  // bytes only ever come at the end) and says where the request stands.
  // Only the bytes not seen before are read; once a verdict other than
  // INCOMPLETE is reached it stands.
  Verdict Scan(const std::string& in);

  // The body of a request Scan found COMPLETE, its chunks undone.
  std::string Body(const std::string& in) const;
  // The request Scan found COMPLETE as we read it: its request line, its
  // header lines but those of the framing and Expect (its body is whole:
  // there is nothing to go on to), a Content-Length when it has a body or
  // may carry one, the blank line and the body. Bytes after the request
  // are left out.
  std::string Request(const std::string& in) const;

  // What the request line and headers said (filled as they come).
  const std::string& Method() const { return m_sMethod; }
  const std::string& Target() const { return m_sTarget; }
  const std::string& Host() const { return m_sHost; }

 private:
  enum Part { HEAD, BODY, CHUNK_SIZE, CHUNK_DATA, TRAILERS, DONE };

  Verdict ScanHead(const std::string& in);
  Verdict ScanChunks(const std::string& in);
  // One header line (its CRLF left off); INCOMPLETE when it is fine.
  Verdict HeaderLine(const std::string& in, size_t start, size_t end);
  Verdict EndOfHead();
  // The next line of the chunks: false while its CRLF has not come (or a
  // verdict in *verdict when it never can).
  bool ChunkLine(const std::string& in, size_t* start, size_t* end, Verdict* verdict);

  size_t m_nMaxHeader, m_nMaxBody;
  Part m_part = HEAD;
  Verdict m_verdict = INCOMPLETE;
  size_t m_nPos = 0;        // the bytes looked at
  size_t m_nLineStart = 0;  // where the line being read starts
  int m_nLine = 0;          // lines of the head read
  size_t m_nHeaderEnd = 0;  // the body's first byte, once the head is whole
  bool m_bHost = false, m_bLength = false, m_bChunked = false, m_bOtherCoding = false;
  int64_t m_nLength = 0;
  size_t m_nChunkLeft = 0;    // data bytes (and their CRLF) still to come
  size_t m_nTrailerSize = 0;  // bytes of trailers read
  std::string m_sMethod, m_sTarget, m_sHost;
  std::string m_sHead;  // the request line and headers passed on
  std::string m_sBody;  // a chunked body, undone
};
