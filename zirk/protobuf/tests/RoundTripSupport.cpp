/*
 * Turns a parsed object stream into text that can be compared, one line per top-level item, with
 * child feature blocks sorted so that their order in the stream makes no difference.
 */
#include "RoundTripSupport.h"

#include <algorithm>

#include "ObjectStream.h"

namespace roundtrip {

namespace {

std::string canonicalItem(const streamtest::Item& item)
{
    std::string text = std::to_string(static_cast<int>(item.status)) + ":" +
                       std::to_string(item.typeCode) + ":" + streamtest::toHex(item.message) + "(";
    std::vector<std::string> blocks;
    for (const streamtest::Item& child : item.children) {
        // Blocks directly inside another feature block keep their place; under any other item they
        // are collected and appended, sorted, after its other children.
        if (child.status == ZirkStatus::featureBlock && item.status != ZirkStatus::featureBlock)
            blocks.push_back(canonicalItem(child));
        else
            text += canonicalItem(child) + " ";
    }
    std::sort(blocks.begin(), blocks.end());
    for (const std::string& block : blocks)
        text += block + " ";
    return text + ")";
}

} // namespace

std::string canonical(const std::string& stream)
{
    std::string text;
    for (const streamtest::Item& item : streamtest::parseItems(stream))
        text += canonicalItem(item) + "\n";
    return text;
}

} // namespace roundtrip
