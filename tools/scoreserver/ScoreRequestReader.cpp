#include "tools/scoreserver/ScoreRequestReader.h"

#include <strings.h>

namespace {

// Longest line of a chunk's size (with its extensions) we read.
const size_t kMaxChunkLine = 1024;

std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

}  // namespace

CScoreRequestReader::Verdict CScoreRequestReader::Scan(const std::string& in) {
  if (!m_nHeaderEnd) {
    size_t end = in.find("\r\n\r\n");
    const size_t seen = end == std::string::npos ? in.size() : end + 4;
    // Every line ends in CRLF: a LF alone (or a CR alone) is another reading.
    for (size_t i = 0; i < seen && i < m_nMaxHeader + 4; i++) {
      if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) return BAD;
      if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] != '\n') return BAD;
    }
    if (end == std::string::npos) return in.size() > m_nMaxHeader ? HEADER_TOO_LARGE : INCOMPLETE;
    if (end + 4 > m_nMaxHeader) return HEADER_TOO_LARGE;
    const Verdict verdict = ScanHeaders(in, end + 4);
    if (verdict != INCOMPLETE) return verdict;
  }
  if (!m_bChunked) return in.size() >= m_nHeaderEnd + (size_t)m_nLength ? COMPLETE : INCOMPLETE;
  return ScanChunks(in);
}

CScoreRequestReader::Verdict CScoreRequestReader::ScanHeaders(const std::string& in, size_t end) {
  m_nHeaderEnd = end;
  bool bLength = false, bCoding = false, bOtherCoding = false;
  size_t pos = 0;
  for (int line = 0; pos < end; line++) {
    const size_t eol = in.find("\r\n", pos);
    const std::string text = in.substr(pos, eol - pos);
    pos = eol + 2;
    if (text.empty()) break;
    if (line == 0) {
      size_t a = text.find(' '), b = a == std::string::npos ? a : text.find(' ', a + 1);
      m_sMethod = text.substr(0, a);
      if (a != std::string::npos) m_sTarget = text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
      continue;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos) return BAD;
    std::string name = Trim(text.substr(0, colon)), value = Trim(text.substr(colon + 1));
    if (strcasecmp(name.c_str(), "Host") == 0) {
      m_sHost = value;
    } else if (strcasecmp(name.c_str(), "Content-Length") == 0) {
      if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) return BAD;
      int64_t length = std::stoll(value);
      if (bLength && length != m_nLength) return BAD;
      bLength = true;
      m_nLength = length;
    } else if (strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
      bCoding = true;
      if (strcasecmp(value.c_str(), "chunked") == 0)
        m_bChunked = true;
      else
        bOtherCoding = true;
    }
  }
  // A length and chunks both: which one frames the body would depend on
  // who reads it.
  if (bOtherCoding || (bCoding && bLength)) return BAD;
  if (m_bChunked) {
    m_nLength = 0;
    m_nChunkPos = end;
  } else if ((uint64_t)m_nLength > m_nMaxBody) {
    return TOO_LARGE;
  }
  return INCOMPLETE;
}

// Chunks: a size line, the data and CRLF; a size of 0, then the trailers up
// to a blank line. What comes undone counts against the body limit as it
// arrives, and the framing itself may not run far beyond it.
CScoreRequestReader::Verdict CScoreRequestReader::ScanChunks(const std::string& in) {
  if (in.size() - m_nHeaderEnd > 2 * m_nMaxBody + m_nMaxHeader) return TOO_LARGE;
  for (;;) {
    size_t eol = in.find("\r\n", m_nChunkPos);
    if (eol == std::string::npos) return in.size() - m_nChunkPos > kMaxChunkLine ? BAD : INCOMPLETE;
    if (eol - m_nChunkPos > kMaxChunkLine) return BAD;
    std::string line = in.substr(m_nChunkPos, eol - m_nChunkPos);
    if (line.find('\n') != std::string::npos) return BAD;
    if (m_bTrailers) {
      m_nChunkPos = eol + 2;
      if (line.empty()) return COMPLETE;
      continue;
    }
    std::string digits = Trim(line.substr(0, line.find(';')));
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return BAD;
    size_t size = (size_t)std::stoul(digits, nullptr, 16);
    if (size == 0) {
      m_bTrailers = true;
      m_nChunkPos = eol + 2;
      continue;
    }
    if (m_nDecoded + size > m_nMaxBody) return TOO_LARGE;
    size_t next = eol + 2 + size + 2;
    if (in.size() < next) return INCOMPLETE;
    if (in.compare(next - 2, 2, "\r\n") != 0) return BAD;
    m_nDecoded += size;
    m_nChunkPos = next;
  }
}

std::string CScoreRequestReader::Body(const std::string& in) const {
  if (!m_bChunked) return in.substr(m_nHeaderEnd, (size_t)m_nLength);
  std::string body;
  for (size_t pos = m_nHeaderEnd;;) {
    const size_t eol = in.find("\r\n", pos);
    if (eol == std::string::npos) break;
    const std::string digits = Trim(in.substr(pos, eol - pos).substr(0, in.substr(pos, eol - pos).find(';')));
    const size_t size = digits.empty() ? 0 : (size_t)std::stoul(digits, nullptr, 16);
    if (size == 0 || eol + 2 + size > in.size()) break;
    body.append(in, eol + 2, size);
    pos = eol + 2 + size + 2;
  }
  return body;
}
