#include "CZsClientCommunicationThread.h"

#include <exception>

#include "DescribeException.h"
#include "ExchangeFile.h"
#include "Notify.h"
#include "ProtobufZirk.h"
#include "ProtobufZirkException.h"
#include "ZdaArchive.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZinternalAccessImplGeodataPortion.h"
#include "ZsAccessTexts.h"

using zsaccess::ExchangeFile;

CZsClientCommunicationThread::CZsClientCommunicationThread(const std::string& host, int port,
                                                           const std::string& identity, int& status)
    : CZsClientCommunication(host, port, identity, status)
{
}

CZsClientCommunicationThread::~CZsClientCommunicationThread() = default;

void CZsClientCommunicationThread::clearReply()
{
    m_pReceived.reset();
    m_geodataSets.clear();
    m_pPrivateArchive.reset();
    m_pPortionReceiver = nullptr;
    m_pConflicts.reset();
    m_replyKind = 0;
    m_resultCode = 0;
    // A verdict on the last portion of the previous request means nothing to
    // the next one: its first portion would be skipped.
    m_answer = 0;
    m_portion = 0;
}

zsaccess::ReceivedPtr CZsClientCommunicationThread::takeReceived()
{
    return std::move(m_pReceived);
}

void CZsClientCommunicationThread::setReceived(ZdiQueryBase* object)
{
    m_pReceived.reset(object);
}

std::vector<zsaccess::GeodataSetPtr> CZsClientCommunicationThread::takeGeodataSets()
{
    return std::move(m_geodataSets);
}

std::unique_ptr<ZdaPrivateArchive> CZsClientCommunicationThread::takePrivateArchive()
{
    return std::move(m_pPrivateArchive);
}

std::unique_ptr<ZdiConflictSet> CZsClientCommunicationThread::takeConflicts()
{
    return std::move(m_pConflicts);
}

int CZsClientCommunicationThread::takeResultCode()
{
    const int code = m_resultCode;
    m_resultCode = 0;
    return code;
}

void CZsClientCommunicationThread::keepConflicts(std::unique_ptr<ZdiConflictSet> conflicts)
{
    if (!conflicts)
        return;
    if (m_pConflicts)
        zsaccess::moveConflicts(*m_pConflicts, *conflicts);
    else
        m_pConflicts = std::move(conflicts);
}

void CZsClientCommunicationThread::onReceive()
{
    // The receive loop never calls this form.
    if (m_replyKind == kAnswerFile || m_replyKind == kPrivateArchiveFile || m_replyKind == kPortionFiles)
        plat::debugOutput(u"Skal ikke kalles");
}

void CZsClientCommunicationThread::onReceive(int value)
{
    if (value == kAnswerFile || value == kPrivateArchiveFile || value == kPortionFiles)
        m_replyKind = value;
    else
        m_resultCode = value;
}

bool CZsClientCommunicationThread::onReceiveFile()
{
    switch (m_replyKind) {
    case kAnswerFile:
        return receiveAnswerFile();
    case kPrivateArchiveFile:
        return receivePrivateArchiveFile();
    case kPortionFiles:
        return receivePortionFile();
    default:
        // Announced as nothing this client reads: its bytes are skipped so
        // that the messages after it are read in step.
        return DiscardFile();
    }
}

// Receives the announced file into a new exchange file and reads its one
// object; false when the link failed. An object that cannot be had (no file
// could be made, or the file does not read) leaves object null and problem
// saying why; the file's bytes have been taken off the link either way.
template <class T>
bool CZsClientCommunicationThread::receiveObject(std::unique_ptr<T>& object, const char* middle, std::string& problem)
{
    object.reset();
    ExchangeFile file;
    if (!file.create(problem)) {
        problem = zsaccess::text::kNoExchangeFile + problem;
        return DiscardFile();
    }
    if (!ReceiveFile(file.name())) {
        file.remove();
        return false;
    }
    try {
        ProtobufZirk::deserialize_context context(file.path());
        object = ProtobufZirk::deserialize<T>(context);
    } catch (const ProtobufZirkException& e) {
        problem = zsaccess::describeException(e, "", true, middle, true, file.keepForDiagnosisNote());
    } catch (const std::exception& e) {
        problem = middle + std::string(e.what()) + file.keepForDiagnosisNote();
    }
    return true;
}

bool CZsClientCommunicationThread::receiveAnswerFile()
{
    std::unique_ptr<ZdiQueryBase> object;
    std::string problem;
    if (!receiveObject(object, "Deserialization of ZdiQueryBase in onReceiveFile failed: ", problem))
        return false;
    setReceived(object ? object.release() : zsaccess::conflictSetWith(problem, 20));
    return true;
}

bool CZsClientCommunicationThread::receivePrivateArchiveFile()
{
    std::string problem;
    if (!receiveObject(m_pPrivateArchive, "Deserialization of ZdaPrivateArchive in OnReceiveFile failed: ", problem))
        return false;
    if (!m_pPrivateArchive)
        setReceived(zsaccess::conflictSetWith(problem, 20));
    // The file was read off the link whole: the reply goes on in step.
    return true;
}

bool CZsClientCommunicationThread::receivePortionFile()
{
    const int portion = ++m_portion;
    std::unique_ptr<ZdiGeodataSet> read;
    std::string problem;
    if (!receiveObject(read, "Deserialization of ZdiGeodataSet in OnReceiveFile failed: ", problem))
        return false;
    zsaccess::GeodataSetPtr set(read.release());
    std::unique_ptr<ZdiConflictSet> failure(problem.empty() ? nullptr : zsaccess::conflictSetWith(problem, 20));
    const bool failed = failure != nullptr;

    // The integer after a portion is the verdict on the portion before it.
    if (!SendInt(m_answer))
        return false;
    if (m_pPortionReceiver != nullptr) {
        if (m_answer != 0) {
            // Skipped on the verdict: after a stop it is just dropped; after a
            // failed portion its loss must show.
            if (m_answer == 2)
                keepConflicts(std::unique_ptr<ZdiConflictSet>(
                    zsaccess::conflictSetWith(zsaccess::text::portionDropped(portion), 20)));
            keepConflicts(std::move(failure));
            m_answer = 0;
            return true;
        }
        m_answer = m_pPortionReceiver->receivePortion(set.release(), failure.release(), failed);
        return true;
    }
    m_answer = 0;
    if (set)
        m_geodataSets.push_back(std::move(set));
    keepConflicts(std::move(failure));
    return true;
}
