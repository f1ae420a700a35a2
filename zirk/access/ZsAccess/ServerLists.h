#pragma once
// Server-list files (ZsServerList.xml: the name model's set of name objects)
// and the server objects that a log-on or a name-service question is built
// from.
#include <memory>
#include <string>

class ZdaServer;
class ZdcNameObjectSet;

namespace zsaccess {

// The list of a server-list file, or null when the file cannot be read as one.
std::unique_ptr<ZdcNameObjectSet> readServerList(const std::string& file);

// The file "ZsServerList.xml" in a folder ('/' added unless the folder text is
// empty or ends with one). A file of that name in another letter case is
// taken when the folder has one.
std::string serverListInFolder(const std::string& folder);
// The path itself when it names an existing file, else the list in the folder
// it names.
std::string serverListFile(const std::string& path);

// A server to log on to: type, uuid and logical name, an empty first
// connection and a second one at host and port (where the log-on asks the
// name service for the server's address).
std::unique_ptr<ZdaServer> serverBehindNameService(const std::string& type, const std::string& uuid,
                                                   const std::string& logicalName, const std::string& host,
                                                   int port);
// A name server to ask: type, uuid and its one connection at host and port.
std::unique_ptr<ZdaServer> nameServer(const std::string& type, const std::string& uuid, const std::string& host,
                                      int port);

// Letters compared without regard to ASCII case.
bool equalNoCase(const std::string& a, const std::string& b);

}  // namespace zsaccess
