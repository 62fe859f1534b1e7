// A TCP relay for the tests of a wire that stops carrying packets: it listens on the loopback
// address at a free port, prints that port on its first line, and carries every connection to
// the destination port of the same address. A test stops it with SIGSTOP (the connections stay
// open and nothing passes, as with a switch or cable gone; new connections fill its small queue
// and then go unanswered), resumes it with SIGCONT and ends it by its process id. SIGUSR1 stops
// only the answers: what a workstation sends still reaches the server, and nothing of the
// server's comes back (a request done whose answer the wire lost); SIGUSR2 lets them pass again.
// SIGHUP stops for good only the connections it carries then (a router or firewall between the
// stores restarted): nothing of theirs passes either way, and new connections pass as before.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace rele_teste {

struct Par {
    int cliente;
    int servidor;
};

volatile sig_atomic_t semRespostas = 0;
volatile sig_atomic_t paraAsAtuais = 0;

void aoSinal(int sinal)
{
    if (sinal == SIGHUP)
        paraAsAtuais = 1;
    else
        semRespostas = sinal == SIGUSR1;
}

int conectaDestino(int porta)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Copies what one side has to the other; false when the side closed or failed.
bool passa(int de, int para)
{
    char buffer[65536];
    const ssize_t n = read(de, buffer, sizeof(buffer));
    if (n <= 0)
        return false;
    for (ssize_t feito = 0; feito < n;) {
        const ssize_t w = write(para, buffer + feito, static_cast<size_t>(n - feito));
        if (w <= 0)
            return false;
        feito += w;
    }
    return true;
}

} // namespace rele_teste

int main(int argc, char** argv)
{
    using namespace rele_teste;
    if (argc != 2) {
        std::fprintf(stderr, "Uso: rele-teste PORTA_DESTINO\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigaction(SIGUSR1, &acao, nullptr);
    sigaction(SIGUSR2, &acao, nullptr);
    sigaction(SIGHUP, &acao, nullptr);
    const int destino = std::atoi(argv[1]);
    const int escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof(a);
    // A queue of one: while stopped, a connection or two wait in it and the rest go unanswered.
    if (escuta < 0 || bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(escuta, 1) != 0 ||
        getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &tamanho) != 0) {
        std::perror("rele-teste");
        return 1;
    }
    std::printf("%d\n", ntohs(a.sin_port));
    std::fflush(stdout);

    std::vector<Par> pares;
    std::vector<Par> parados;   // kept open and never read, as a route gone keeps them
    for (;;) {
        if (paraAsAtuais) {
            paraAsAtuais = 0;
            parados.insert(parados.end(), pares.begin(), pares.end());
            pares.clear();
        }
        std::vector<pollfd> fds{{escuta, POLLIN, 0}};
        for (const Par& p : pares) {
            fds.push_back({p.cliente, POLLIN, 0});
            fds.push_back({p.servidor, static_cast<short>(semRespostas ? 0 : POLLIN), 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        std::vector<Par> vivos;
        for (size_t i = 0; i < pares.size(); ++i) {
            const pollfd& c = fds[1 + 2 * i];
            const pollfd& s = fds[2 + 2 * i];
            bool aberto = true;
            if (c.revents & (POLLIN | POLLHUP | POLLERR))
                aberto = passa(pares[i].cliente, pares[i].servidor);
            if (aberto && (s.revents & (POLLIN | POLLHUP | POLLERR)))
                aberto = passa(pares[i].servidor, pares[i].cliente);
            if (aberto) {
                vivos.push_back(pares[i]);
            } else {
                close(pares[i].cliente);
                close(pares[i].servidor);
            }
        }
        pares = vivos;
        if (fds[0].revents & POLLIN) {
            const int cliente = accept(escuta, nullptr, nullptr);
            if (cliente >= 0) {
                const int servidor = conectaDestino(destino);
                if (servidor < 0)
                    close(cliente);
                else
                    pares.push_back({cliente, servidor});
            }
        }
    }
}
