#pragma once
// The link's error texts. The older ones are stored in the 8-bit character
// set, as servers and logs have always seen them (0xE5 is "å", 0xF8 "ø").

namespace zscom::text {

inline constexpr char kConnect[] = "Error 949: Exception i CClientComImpl::Connect: ";
inline constexpr char kReadNotConnected[] =
    "Error 950: CClientComImpl::StreamRead: Klienten er ikke koblet til noen tjener";
inline constexpr char kWriteNotConnected[] =
    "Error 951: CClientComImpl::StreamWrite: Klienten er ikke koblet til noen tjener";
inline constexpr char kWrite[] = "Error 952: Exception in CClientComImpl::StreamWrite: ";
inline constexpr char kReceiveOpen[] =
    "Error 953: CClientComImpl::ReceiveFile: Kunne ikke \xE5pne fil for skriving";
inline constexpr char kSendOpen[] = "Error 954: CClientComImpl::SendFile: Kunne ikke \xE5pne fil for lesing";
inline constexpr char kSend[] = "Error 955: CClientComImpl::SendFile: overf\xF8ring feilet. ";
inline constexpr char kReceive[] = "Error 956: CClientComImpl::ReceiveFile: ";
inline constexpr char kReadChunk[] = "Error 957: CClientComImpl::StreamReadChunk: ";
inline constexpr char kWriteChunk[] = "Error 958: CClientComImpl::StreamWriteChunk: ";
inline constexpr char kDiscard[] = "Error 959: CClientComImpl::DiscardFile: ";
inline constexpr char kWriteChunkException[] = "Error 981: Exception in CClientComImpl::StreamWriteChunk: ";
inline constexpr char kRead[] = "Error 982: Exception in CClientComImpl::StreamRead: ";
inline constexpr char kNotConnected[] = "Klienten er ikke koblet til noen tjener";

}  // namespace zscom::text
