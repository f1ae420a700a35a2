#include "ServerLists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ZdaServer.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFile.h"

namespace fs = std::filesystem;

namespace zsaccess {

namespace {

constexpr char kListName[] = "ZsServerList.xml";

char listNameLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return listNameLower(x) == listNameLower(y); });
}

std::unique_ptr<ZdcNameObjectSet> readServerList(const std::string& file)
{
    XMLReadDocument document = readNameXMLFile(file);
    if (document.topAs<ZdcNameObjectSet>() == nullptr)
        return nullptr;
    return std::unique_ptr<ZdcNameObjectSet>(document.releaseTop().as<ZdcNameObjectSet>());
}

std::string serverListInFolder(const std::string& folder)
{
    const std::string exact = folder.empty() || folder.back() == '/' ? folder + kListName : folder + '/' + kListName;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    // The first other spelling in name order, so that the choice does not hang
    // on the order of the folder.
    std::string found;
    const fs::path where = folder.empty() ? fs::path(".") : fs::path(folder);
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (equalNoCase(name, kListName) && (found.empty() || name < found))
            found = name;
    }
    if (found.empty())
        return exact;
    return exact.substr(0, exact.size() - (sizeof kListName - 1)) + found;
}

std::string serverListFile(const std::string& path)
{
    std::error_code ec;
    if (!path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec))
        return path;
    return serverListInFolder(path);
}

std::unique_ptr<ZdaServer> serverBehindNameService(const std::string& type, const std::string& uuid,
                                                   const std::string& logicalName, const std::string& host,
                                                   int port)
{
    auto server = std::make_unique<ZdaServer>();
    server->setType(type);
    server->setUuid(uuid);
    server->setLogicalName(logicalName);
    server->addDcfConnection(new ZdaDcfConnection());
    auto* connection = new ZdaDcfConnection();
    connection->setHostName(host);
    connection->setPortNumber(port);
    server->addDcfConnection(connection);
    return server;
}

std::unique_ptr<ZdaServer> nameServer(const std::string& type, const std::string& uuid, const std::string& host,
                                      int port)
{
    auto server = std::make_unique<ZdaServer>();
    server->setType(type);
    server->setUuid(uuid);
    auto* connection = new ZdaDcfConnection();
    connection->setHostName(host);
    connection->setPortNumber(port);
    server->addDcfConnection(connection);
    return server;
}

}  // namespace zsaccess
