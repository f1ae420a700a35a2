#pragma once
// The orthophoto service's projects that cover an area: the request of its
// REST interface and the reading of its JSON answer.
#include <cstdint>
#include <string>
#include <vector>

// 25831 to 25838 for the UTM systems 21 to 28, else 0.
int32_t HentInputWkid(int16_t koordsys);
// The request for the outline's first four points (and the first again),
// its JSON percent-encoded as the query value it is.
std::u16string LagProsjektUrl(std::u16string_view tjener, const std::vector<double>& x, const std::vector<double>& y,
                              int32_t wkid);
// The project names of an answer; false (with what was read) when the
// answer is no JSON of the expected form. "Success" other than "true":
// an empty list and true.
bool TolkProsjektSvar(const std::string& json, std::vector<std::u16string>& navn);
// Asks the service (the setting's host) for the projects; a failure is
// shown and gives an empty list.
std::vector<std::u16string> HentProsjektliste(const std::vector<double>& x, const std::vector<double>& y,
                                              int16_t koordsys);
