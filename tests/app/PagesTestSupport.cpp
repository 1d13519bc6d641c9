/*
 * Sends each URL of one scheme to a UrlCatcher's Open slot while it lives.
 */
#include "PagesTestSupport.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher(const QString& scheme) : Scheme(scheme) {
    QDesktopServices::setUrlHandler(Scheme, this, "Open");
}

UrlCatcher::~UrlCatcher() {
    QDesktopServices::unsetUrlHandler(Scheme);
}
